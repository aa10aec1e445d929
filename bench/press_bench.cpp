// A press of the button until the output field has painted the new password, on Qt's offscreen
// platform, beside the field alone taking and painting a ready password of the same length: the
// difference is everything the press itself adds (reading the length, drawing the password, the
// button's own repaint).
#include "ratio_reporter.hpp"

#include "generator/password.hpp"
#include "ui_driver.hpp"
#include "window/main_window.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>

namespace {

const std::int64_t lengths[] = {12, 1'000, 100'000};

void press(benchmark::State& state, const window_widgets& ui) {
    ui.length_entry->setText(QString::number(state.range(0)));
    for (auto _ : state) {
        QTest::mouseClick(ui.btn, Qt::LeftButton);
        ui.password_entry->repaint();
    }
    if (ui.password_entry->text().size() != state.range(0))
        state.SkipWithError("the press did not show a password of that length");
}

void show_only(benchmark::State& state, const window_widgets& ui) {
    // Two ready passwords taking turns, so that every setText really changes what is shown and
    // the text is as varied as a fresh one.
    QString texts[2];
    for (QString& text : texts) {
        text.resize(static_cast<qsizetype>(state.range(0)));
        password(std::span(reinterpret_cast<char16_t*>(text.data()),
                           static_cast<std::size_t>(text.size())));
    }
    int turn = 0;
    for (auto _ : state) {
        ui.password_entry->setText(texts[turn ^= 1]);
        ui.password_entry->repaint();
    }
}

} // namespace

int main(int argc, char** argv) {
    const offscreen_window program(argv[0]);
    if (!program.shown())
        return 1;
    const window_widgets& ui = program.ui();

    for (const auto n : lengths) {
        benchmark::RegisterBenchmark("show_only", show_only, ui)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("press", press, ui)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    ratio_reporter reporter("press", "show_only");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratios();
}
