#pragma once
// The about box `primo`: a child window of the main window.
#include <QPixmap>
#include <QWidget>

// The program's picture: the about box shows it, every window's title bar too.
QPixmap figuravesko();

class primo : public QWidget {
    Q_OBJECT
public:
    explicit primo(QWidget* parent = nullptr);

public slots:
    void Command1_Click();
};
