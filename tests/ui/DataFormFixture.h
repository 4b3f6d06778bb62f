#pragma once

#include "MainFormFixture.h"

#include "DataForm.h"

#include <QPointer>

// The main window making the program's data windows.
class DataFormFixture : public MainFormFixture {
protected:
    MainForm& StartWithDataForms()
    {
        MainForm& form = Start();
        form.SetDataWindowFactory([this]() -> HostedDataWindow* {
            auto* window = new DataForm(mainForm->mdiArea());
            forms.append(window);
            return window;
        });
        return form;
    }

    // The newest data window once it is shown and its graphs are drawn.
    DataForm* ShownForm()
    {
        if (forms.isEmpty() || forms.last().isNull())
            return nullptr;
        DataForm* form = forms.last();
        if (!QTest::qWaitFor([form] { return form->isVisible(); }, 2000))
            return nullptr;
        QTest::qWait(1);
        return form;
    }

    template <typename T = QWidget>
    T* Control(DataForm* form, const QString& name) const
    {
        return form->findChild<T*>(name);
    }

    QList<QPointer<DataForm>> forms;
};
