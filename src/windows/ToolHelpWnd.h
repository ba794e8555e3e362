#pragma once

#include <QPointer>
#include <QWidget>

class QTextBrowser;

// The help of a Tools window, which F1 opens there: what each entry means and how to type it,
// what each result means, its formula and assumptions, and the sources of its methods. One help
// window per Tools window at a time; Escape and Ctrl+W close it.
class ToolHelpWnd : public QWidget {
    Q_OBJECT

  public:
    // Opens the help held in the resource `page` for `tool`, or brings forward the one already
    // open. Closed, it hands the keyboard back to `tool`.
    static ToolHelpWnd* open(const QString& page, QWidget* tool);

    QTextBrowser* HelpText() const { return helpText_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    ToolHelpWnd(const QString& page, const QString& toolTitle);

    QTextBrowser* helpText_ = nullptr;
    QPointer<QWidget> tool_;
};
