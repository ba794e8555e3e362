#include "HelpText.h"

#include "quorvel_disclaimer.h"
#include "quorvel_facts.h"
#include "quorvel_version.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

QString citation() {
    return QStringLiteral("The Quorvel team (2026). %1 (Version %2) [Computer software]. Utrecht: "
                          "The Quorvel team.")
        .arg(QString::fromUtf8(quorvel::facts::programName),
             QStringLiteral(QUORVEL_SHORT_VERSION));
}

QStringList helpSources(const QString& helpPage) {
    QFile page(helpPage);
    if (!page.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString html = QString::fromUtf8(page.readAll());
    const qsizetype heading = html.indexOf(QLatin1String("<h2>Sources</h2>"));
    const qsizetype end = html.indexOf(QLatin1String("</ul>"), heading);
    if (heading < 0 || end < 0) {
        return {};
    }
    static const QRegularExpression item(QStringLiteral("<li>(.*?)</li>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QStringList sources;
    for (const QRegularExpressionMatch& match : item.globalMatch(html.mid(heading, end - heading))) {
        sources.append(match.captured(1).simplified());
    }
    return sources;
}

QString helpText() {
    const QString name = QString::fromUtf8(quorvel::facts::programName);
    const QString version = QStringLiteral(QUORVEL_SHORT_VERSION);
    const QStringList lines = {
        name,
        QString(),
        QStringLiteral(
            "A difference score is obtained by subtracting one test score from another test "
            "score. For example, a student's IQ test score and Reading test score. This might be "
            "interpreted as the difference between ability and achievement."),
        QString(),
        QStringLiteral(
            "A difference score is, like the test scores from which it was calculated, "
            "unreliable to some extent. Its reliability will be a function of the reliability of "
            "the tests used in its computation and the correlation between the scores from the "
            "two tests used in its computation as per: Rd = (.5 (Rxx + Ryy) - Rxy) \u00f7 (1 - "
            "Rxy)."),
        QString(),
        QString(),
        QString(),
        QStringLiteral("Reference"),
        QStringLiteral("Crocker, L., & Algina, J. (1986). Introduction to classical and modern "
                       "test theory. New York: Holt, Rinehart and Winston."),
        QString(),
        QString(),
        QStringLiteral("%1, version %2. Copyright \u00a9 2025\u20132026 The Quorvel team. "
                       "All rights reserved.")
            .arg(name, version),
        QString(),
        QStringLiteral("To cite this program: ") + citation(),
        QString(),
        // Written in Disclaimer.txt, which the Windows installer's licence page shows too.
        QStringLiteral(QUORVEL_DISCLAIMER),
    };
    return lines.join(QStringLiteral("\r\n"));
}
