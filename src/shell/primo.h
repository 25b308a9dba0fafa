#pragma once
// The about box `primo`: a child window of the main window.
#include <QWidget>

class primo : public QWidget {
    Q_OBJECT
public:
    explicit primo(QWidget* parent = nullptr);

public slots:
    void Command1_Click();
};
