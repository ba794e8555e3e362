#include "ToolHelpWnd.h"

#include "AccessibleWindow.h"
#include "DesignSettings.h"

#include <QCloseEvent>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QHash<QString, QPointer<ToolHelpWnd>>& openHelpWindows() {
    static QHash<QString, QPointer<ToolHelpWnd>> windows;
    return windows;
}

QString pageText(const QString& page) {
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

ToolHelpWnd* ToolHelpWnd::open(const QString& page, QWidget* tool) {
    QPointer<ToolHelpWnd>& window = openHelpWindows()[page];
    if (!window) {
        window = new ToolHelpWnd(page, tool->windowTitle());
    }
    window->tool_ = tool;
    window->show();
    window->raise();
    window->activateWindow();
    window->helpText_->setFocus(Qt::OtherFocusReason);
    return window;
}

ToolHelpWnd::ToolHelpWnd(const QString& page, const QString& toolTitle)
    : QWidget(nullptr, Qt::Window) {
    announceAsWindow(QStringLiteral("ToolHelpWnd"));
    setObjectName(QStringLiteral("ToolHelpWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(toolTitle + QStringLiteral(" Help"));

    helpText_ = new QTextBrowser;
    helpText_->setObjectName(QStringLiteral("HelpText"));
    helpText_->setAccessibleName(windowTitle());
    helpText_->setOpenLinks(false);
    helpText_->setHtml(pageText(page));
    design::setColours(helpText_, Qt::black, Qt::white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(helpText_);

    design::closeOnKeys(this, design::helpCloseKeys());

    // Wide enough for a table and a formula on a line, tall enough for a part of the text at a
    // glance, and on the screen.
    const QFontMetrics metrics(helpText_->font());
    QSize size(metrics.averageCharWidth() * 110, metrics.lineSpacing() * 42);
    if (const QScreen* screen = this->screen()) {
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    design::centreOnScreenOfActiveWindow(this, size);
    resize(size);
}

// Back to the window the help was opened from, where the user goes on typing, even where no
// window manager hands the focus back.
void ToolHelpWnd::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (tool_) {
        tool_->activateWindow();
    }
}
