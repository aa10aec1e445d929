// The Qt for Windows built here zeroes every array block it lets go of
// (patches/qt6-base/wipe-freed-arrays.patch, docs/reliances.md): the Windows build's guard of
// earlier passwords at every length rests on it. A block is looked at where it was once freed:
// the heap may write its own records into it, never the text.
#include <QObject>
#include <QString>
#include <QTest>
#include <QVarLengthArray>

#include <cstdint>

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
};

QTEST_APPLESS_MAIN(QtWipesFreedArraysTest)
#include "qt_wipes_freed_arrays_test.moc"
