#pragma once

#include <QString>
#include <QStringList>

// The help window's text: seventeen lines joined by CR LF, without a line break at the end.
QString helpText();

// How to cite the program, as its help says: "The Quorvel team (2026). Varrowen (Version 4.0)
// [Computer software]. Utrecht: The Quorvel team."
QString citation();

// The sources of the methods a Tools window's help page lists under its heading "Sources", each
// reference in rich text as the page writes it; none where the page lists none.
QStringList helpSources(const QString& helpPage);
