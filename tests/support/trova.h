#pragma once
// A window's control by its object name, with a failure of the test when
// there is none.
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

template <class T>
T* trova(QWidget* w, const QString& nome) {
    T* c = w->findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome.toStdString();
    return c;
}
