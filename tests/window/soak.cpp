// Soak: presses the button many times (the first argument, 100000 unless given) on Qt's
// offscreen platform at random accepted and refused lengths, checks every result, and reports
// resident memory after a warm-up and at the end. Fails when a result is wrong or memory grew by
// 1 MiB or more. Never prints a password.
#include "ui_driver.hpp"
#include "window/main_window.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmapCache>

#include <malloc.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// Resident memory once the allocator has handed back what it holds free, so that heap it merely
// keeps after a long password is not taken for memory the presses kept; and once Qt's pixmap
// cache is emptied, which Qt 6.8's style fills over the first few thousand presses up to the
// cache's limit (its keys hold each palette's cache key): bounded, and Qt's own.
long resident_kib() {
    QPixmapCache::clear();
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = -1;
    statm >> size >> resident;
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Clicks the button and returns the text of the error box it opened, if any, after closing it.
std::optional<QString> press(const window_widgets& ui) {
    std::optional<QString> message;
    click_and_dismiss_box(ui.btn, [&](QMessageBox& box) { message = box.text(); });
    return message;
}

struct refused_text {
    QString text;
    QString message;
};

} // namespace

int main(int argc, char* argv[]) {
    const unsigned long presses = argc > 1 ? std::stoul(argv[1]) : 100'000;
    const offscreen_window program(argv[0]);
    if (!program.shown())
        return 1;
    const window_widgets& ui = program.ui();

    const QString whole = u"Пожалуйста, введи целое число для длины!"_s;
    const refused_text refused[] = {
        {QString(), whole},
        {u"-5"_s, whole},
        {u" 12"_s, whole},
        {u"3.5"_s, whole},
        {u"1\u00B2"_s, whole},
        {u"0"_s, u"Длина должна быть больше 0!"_s},
        {u"000"_s, u"Длина должна быть больше 0!"_s},
        {u"100001"_s, u"Длина должна быть не больше 100000!"_s},
    };

    // Lengths only, nothing secret: a fixed seed makes a failure repeatable.
    std::mt19937_64 choose(20261220);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> short_length(1, 64);
    std::uniform_int_distribution<int> long_length(65, 100'000);
    std::uniform_int_distribution<std::size_t> which(0, std::size(refused) - 1);

    const unsigned long warm_up = std::min(presses / 10, 2000ul);
    long start_kib = resident_kib();
    for (unsigned long i = 0; i < presses; ++i) {
        if (i == warm_up)
            start_kib = resident_kib();
        // The warm-up shows long passwords often, the longest once and then a short one, so that
        // the heap has grown to what wide texts need, and let them go again, before the start is
        // taken: what grows after that is what the presses keep.
        const bool longest = i + 2 == warm_up;
        const int k = kind(choose);
        const QString before = ui.password_entry->text();
        if (k < 3 && !longest) { // refused
            const refused_text& r = refused[which(choose)];
            ui.length_entry->setText(r.text);
            const auto message = press(ui);
            if (message != r.message || ui.password_entry->text() != before ||
                ui.length_entry->text() != r.text) {
                std::fprintf(stderr, "soak: press %lu: wrong answer to a refused length\n", i);
                return 1;
            }
        } else { // accepted; now and then a long one
            const bool long_one = i < warm_up ? i % 50 == 25 : k == 9 && i % 100 == 0;
            const int length = longest    ? 100'000
                               : long_one ? long_length(choose)
                                          : short_length(choose);
            ui.length_entry->setText(QString::number(length));
            const auto message = press(ui);
            if (message || !is_password(ui.password_entry->text(), length)) {
                std::fprintf(stderr, "soak: press %lu: no password of length %d\n", i, length);
                return 1;
            }
        }
    }
    const long end_kib = resident_kib();
    std::printf("soak: %lu presses; resident memory %ld KiB after warm-up, %ld KiB at the end, "
                "growth %ld KiB\n",
                presses, start_kib, end_kib, end_kib - start_kib);
    return end_kib - start_kib < 1024 ? 0 : 1;
}
