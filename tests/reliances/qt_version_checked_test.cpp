// The Qt in use is one on which every reliance on Qt's insides was checked (docs/reliances.md).
// On any other this fails: each reliance is then to be checked on it, and the version added to
// the list.
#include <QLibraryInfo>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVersionNumber>

using namespace Qt::Literals::StringLiterals;

class QtVersionCheckedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theReliancesWereCheckedOnTheQtInUse() {
        const QString in_use = QLibraryInfo::version().toString();
        const QStringList checked = QStringLiteral(QT_VERSIONS_CHECKED).split(u", "_s);
        if (!checked.contains(in_use))
            QFAIL(
                qPrintable(u"Qt %1 is not one the reliances on Qt's insides were checked on (%2): "
                           u"check each on it (docs/reliances.md), then add it there"_s.arg(
                               in_use, checked.join(u", "_s))));
    }
};

QTEST_APPLESS_MAIN(QtVersionCheckedTest)
#include "qt_version_checked_test.moc"
