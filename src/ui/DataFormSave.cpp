#include "DataForm.h"

#include "ApplicationStatus.h"
#include "DataFormParts.h"
#include "DataInfoPicture.h"
#include "DialogBackend.h"
#include "File.h"
#include "Module_Dialog.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPushButton>

// The save of a data window: the question for data not saved, the file, and what shows
// whether they are saved (the caption names the file they were saved to).

using DataFormParts::Text;

bool DataForm::FileSaveCheck()
{
    if (Recording()) {
        // A reading under way is awaited; its end asks the question. Ended now, the
        // question comes below.
        m_endingToClose = true;
        m_live->RequestEnd();
        m_endingToClose = false;
        if (Recording())
            return false;
    }
    bool declined = false;
    if (!AskToSave(declined))
        return false;
    // The window goes, and with it the data the user chose not to save.
    if (declined)
        DiscardJournal();
    return true;
}

bool DataForm::AskToSave(bool& declined)
{
    if (m_data.sample_count < 1 || m_data.saved)
        return true;
    const QString question =
        QStringLiteral(" '") + m_caption + QStringLiteral("' ") + Text(Msg::SaveQuestion);
    switch (Module_Dialog::Backend().MessageYesNoCancel(this, question, ApplicationStatus::GetAppTitle(),
                                                        DialogBackend::Answer::Yes)) {
    case DialogBackend::Answer::Yes:
        return FileSaveCommand();
    case DialogBackend::Answer::No:
        declined = true;
        return true;
    case DialogBackend::Answer::Cancel:
        break;
    }
    return false;
}

bool DataForm::AskToSaveAfterRecording()
{
    if (m_data.sample_count < 1) {
        // Nothing was recorded: the window goes without a question.
        QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
        return true;
    }
    // The window stays open: data not saved now are asked about again when it closes, and
    // their journal stays until then.
    bool declined = false;
    return AskToSave(declined);
}

bool DataForm::FileSaveCommand()
{
    const QString path = Module_Dialog::SaveFileSelect(this, m_data.default_file_name);
    if (path.isEmpty())
        return false;
    QString why;
    if (!File::CsvFileSave(path, m_data.ChannelArrays(), m_data.StampsAsTaken(), m_data.data_form_type,
                           m_data.hard_stat, &why)) {
        Module_Dialog::Backend().MessageOk(this, Text(Msg::NotSaved) + QStringLiteral(": ") + why,
                                           ApplicationStatus::GetAppTitle());
        return false;
    }
    m_data.saved = true;
    m_savedFile = QFileInfo(path).fileName();
    SetCaption();
    DiscardJournal();
    return true;
}

void DataForm::SetCaption()
{
    const QStringList items = m_data.DataInfoTexts();
    const QString kind = LangageSet::GetDataKindText(m_data.data_form_type);
    const auto quoted = [](const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); };
    QString caption;
    if (!m_savedFile.isEmpty()) {
        caption = kind + QStringLiteral(" - ") + quoted(m_savedFile);
    } else if (m_data.data_form_type == DataFormFile) {
        caption = kind + QStringLiteral(" - ") + quoted(m_data.hard_stat[StatusSlot::SourceFile].toText());
    } else if (m_data.data_form_type == DataFormDownload) {
        // Downloads of one recording share their first record: the logger's clock at the
        // download tells them apart.
        const StatusValue& downloaded = m_data.hard_stat[StatusSlot::LoggerClock];
        caption = kind + QStringLiteral(" - ") + items.value(0) + QLatin1Char(' ')
                  + (downloaded.isEmpty() ? items.value(1) : downloaded.toText());
    } else {
        caption = kind + QStringLiteral(" - ") + LangageSet::GetInfoTitle(0) + QLatin1Char(':') + items.value(0)
                  + QLatin1Char(' ') + LangageSet::GetInfoTitle(1) + QLatin1Char(':') + items.value(1);
    }
    const bool named = !m_savedFile.isEmpty() || m_data.data_form_type == DataFormFile;
    if (m_recovered && m_savedFile.isEmpty())
        caption += RecoveredMark();
    m_caption = caption;
    m_panelTitle = named ? caption : kind + (m_recovered ? RecoveredMark() : QString());
    ShowInfo();
    ShowSavedState();
}

QString DataForm::RecoveredMark()
{
    return QStringLiteral(" (recovered)");
}

void DataForm::ShowInfo()
{
    QStringList notices = m_data.Notices();
    if (m_recovered)
        notices.prepend(QStringLiteral("Recovered after the program ended before these data were saved"));
    m_info->SetInfo(m_panelTitle, m_data.DataInfoTexts(), notices);
}

void DataForm::ShowSavedState()
{
    const bool unsaved = m_data.sample_count > 0 && !m_data.saved;
    // In front, where a narrow title bar does not cut it off.
    const QString title = (unsaved ? QStringLiteral("*") : QString()) + m_caption;
    setWindowTitle(title);
    setAccessibleName(title);
    m_saveButton->setEnabled(unsaved && FrameControls().saveAndPrintEnabled);
}
