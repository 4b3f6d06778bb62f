#pragma once

#include "DialogBackend.h"
#include "Module_Dialog.h"

// Dialogs that answer at once (No, cancelled), so no benchmark waits on a modal loop; the
// program's dialog backend while it lives.
class SilentDialogs : public DialogBackend {
public:
    SilentDialogs() { Module_Dialog::SetBackend(this); }
    ~SilentDialogs() override { Module_Dialog::SetBackend(nullptr); }
    void MessageOk(QWidget*, const QString&, const QString&) override {}
    bool MessageYesNo(QWidget*, const QString&, const QString&, Answer) override { return false; }
    Answer MessageYesNoCancel(QWidget*, const QString&, const QString&, Answer) override { return Answer::No; }
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};
