#include "toolkit_translation.hpp"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

void use_russian_toolkit_texts() {
    // Owned by the application, so it lives as long as anything may be translated.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(u":/translations/qtbase_ru.qm"_s))
        QCoreApplication::installTranslator(translator);
}
