#pragma once

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QString>

struct VersionData {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 bugFix = 0;
    qint64 nonRelease = 0;
    qint64 stage = 0; // 3: final release
    QString longVersion;
    QString shortVersion;
    QString package;
};

// The application object: one per run, made by NewAppInstance.
class Quorvel : public QApplication {
    Q_OBJECT

  public:
    Quorvel(int& argc, char** argv);

    static Quorvel* instance();

    void setVersionData(const VersionData& data);
    const VersionData& versionData() const { return version_; }

    void setMenuBar(QMenuBar* bar) { menuBar_ = bar; }
    QMenuBar* menuBar() const { return menuBar_; }

    // Ends the run with exit code 0, closing every window of the program, shown or hidden.
    // A second request while quitting changes nothing.
    void quitProgram();
    bool isQuitting() const { return quitting_; }

  private:
    VersionData version_;
    QPointer<QMenuBar> menuBar_;
    bool quitting_ = false;
};
