// The Qt for Windows built here zeroes every array block it lets go of, and every text layout's
// memory (patches/qt6-base/wipe-freed-arrays.patch, docs/reliances.md): the Windows build's guard
// of earlier passwords at every length rests on it. A block is looked at where it was once freed:
// the heap may write its own records into it, never the text.
#include <QFont>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTextLayout>
#include <QVarLengthArray>
#include <private/qtextengine_p.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype size = 1000; // 2 KB: a block the heap keeps, mapped, once freed
constexpr char16_t marker = u'Ж';

// How many of the `size` characters at `address` are still the marker.
qsizetype markers_at(std::uintptr_t address) {
    const volatile char16_t* text = reinterpret_cast<const volatile char16_t*>(address);
    qsizetype count = 0;
    for (qsizetype i = 0; i < size; ++i)
        count += text[i] == marker ? 1 : 0;
    return count;
}

// How many of the (non-zero) `glyphs` are still at `address`, each in its place.
qsizetype glyphs_at(std::uintptr_t address, const std::vector<glyph_t>& glyphs) {
    const volatile glyph_t* at = reinterpret_cast<const volatile glyph_t*>(address);
    qsizetype count = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        count += glyphs[i] != 0 && at[i] == glyphs[i] ? 1 : 0;
    return count;
}

} // namespace

class QtWipesFreedArraysTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFreedTextIsZeroed_data() {
        QTest::addColumn<bool>("grown");
        QTest::newRow("let go") << false;
        QTest::newRow("grown into a new block") << true;
    }

    void aFreedTextIsZeroed() {
        QFETCH(bool, grown);
        QString text(size, marker);
        const auto address = reinterpret_cast<std::uintptr_t>(text.constData());
        if (grown) {
            text.reserve(100 * size); // reallocated: the old block goes back to the heap
            QVERIFY(reinterpret_cast<std::uintptr_t>(text.constData()) != address);
        } else {
            text = QString();
        }
        QCOMPARE(markers_at(address), 0);
    }

    // Qt's own code keeps copies of a text in variable-length arrays: the DirectWrite font
    // engine, for one, maps the text to glyphs from a UTF-32 copy.
    void aFreedVariableLengthArrayIsZeroed_data() { aFreedTextIsZeroed_data(); }

    void aFreedVariableLengthArrayIsZeroed() {
        QFETCH(bool, grown);
        std::uintptr_t address = 0;
        {
            QVarLengthArray<char16_t> text(size, marker); // beyond what it holds in itself
            address = reinterpret_cast<std::uintptr_t>(text.constData());
            if (grown) {
                text.reserve(100 * size);
                QVERIFY(reinterpret_cast<std::uintptr_t>(text.constData()) != address);
                QCOMPARE(markers_at(address), 0);
            }
        }
        QCOMPARE(markers_at(address), 0);
    }

    // A layout's memory holds the text's glyphs, from which the text reads back (under Wine 10
    // the font Qt falls back to numbers them by their characters: the text itself), in a
    // QTextLayout's engine on the heap, in a QStackTextEngine (which QPainter::drawText and
    // QFontMetrics use) on the stack, until the text needs more room than that.
    void aFreedLayoutIsZeroed_data() {
        QTest::addColumn<bool>("onTheStack");
        QTest::addColumn<bool>("grown");
        QTest::newRow("a layout's, let go") << false << false;
        QTest::newRow("a layout's, grown into a new block") << false << true;
        QTest::newRow("a stack engine's, let go") << true << false;
        QTest::newRow("a stack engine's, grown onto the heap") << true << true;
    }

    void aFreedLayoutIsZeroed() {
        QFETCH(bool, onTheStack);
        QFETCH(bool, grown);
        const QString text(300, u'W'); // short enough for a stack engine's own room
        std::optional<QTextLayout> layout;
        std::optional<QStackTextEngine> stackEngine;
        QTextEngine* engine = nullptr;
        if (onTheStack) {
            engine = &stackEngine.emplace(text, QFont());
        } else {
            engine = layout.emplace(text, QFont()).engine();
        }
        engine->itemize();
        for (int item = 0; item < engine->layoutData->items.size(); ++item)
            engine->shape(item);
        QTextEngine::LayoutData* const data = engine->layoutData;
        QVERIFY(data->used >= text.size());
        const std::vector<glyph_t> glyphs(data->glyphLayout.glyphs,
                                          data->glyphLayout.glyphs + data->used);
        const auto address = reinterpret_cast<std::uintptr_t>(data->glyphLayout.glyphs);
        QCOMPARE(glyphs_at(address, glyphs), text.size()); // a font with a glyph for each
        QCOMPARE(bool(data->memory_on_stack), onTheStack);
        if (grown) {
            QVERIFY(data->reallocate(4 * data->glyphLayout.numGlyphs));
            QVERIFY(reinterpret_cast<std::uintptr_t>(data->glyphLayout.glyphs) != address);
            QCOMPARE(glyphs_at(address, glyphs), 0);
        }
        layout.reset();
        stackEngine.reset();
        QCOMPARE(glyphs_at(address, glyphs), 0);
    }
};

QTEST_MAIN(QtWipesFreedArraysTest)
#include "qt_wipes_freed_arrays_test.moc"
