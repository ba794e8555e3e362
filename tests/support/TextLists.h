#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// A list of texts written as plain literals (UTF-8), for the rows of a test's table.
inline QStringList texts(std::initializer_list<const char*> literals) {
    QStringList list;
    for (const char* literal : literals) {
        list.append(QString::fromUtf8(literal));
    }
    return list;
}
