#include "DataForm.h"

#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "DialogBackend.h"
#include "FileNameList.h"
#include "Module_Dialog.h"
#include "RealTimeJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

// The journal a data window holds until its data are saved or the user chose not to save
// them: of the recording it took, of the download it took, or of the data it recovered.

void DataForm::SetRecoveredJournal(const QString& path)
{
    m_journal.Hold(path);
    m_recovered = true;
    SetCaption();
}

bool DataForm::SecureDownload()
{
    if (m_journal.WriteDownload(m_data.ChannelArrays(), m_data.StampsAsTaken(), m_data.Taken()->data_type, m_data.hard_stat))
        return true;
    // Shown once the download has ended, so the box holds up no command.
    QMetaObject::invokeMethod(this, [this, why = m_journal.error()] {
        Module_Dialog::Backend().MessageOk(this, RealTimeJournal::DownloadFailureNotice(why), ApplicationStatus::GetAppTitle());
    }, Qt::QueuedConnection);
    return false;
}

std::optional<HardStatus> DataForm::DownloadedStatus() const
{
    if (m_data.data_form_type != DataFormDownload || m_data.sample_count < 1)
        return std::nullopt;
    return m_data.hard_stat;
}

std::vector<DataForm*> DataForm::OpenRecoveredJournals(ApplicationCore& core, QWidget* owner)
{
    QStringList unopened;
    QStringList reasons;
    std::vector<DataForm*> forms;
    for (const RealTimeJournal::Opened& opened : RealTimeJournal::OpenRecovered(core, &unopened, &reasons)) {
        if (auto* form = dynamic_cast<DataForm*>(opened.window)) {
            form->SetRecoveredJournal(opened.path);
            forms.push_back(form);
        }
    }
    if (!unopened.isEmpty()) {
        QStringList names;
        for (const QString& path : unopened)
            names << QFileInfo(path).fileName();
        Module_Dialog::Backend().MessageOk(
            owner,
            QStringLiteral("%1 recording(s) or download(s) that a crash left unsaved could not be opened:\r\n%2\r\n"
                           "They stay in %3; \"kelvarin-cli recover\" restores them.")
                .arg(QString::number(unopened.size()), FileNameList::Shortened(names, reasons),
                     QDir::toNativeSeparators(RealTimeJournal::Folder())),
            ApplicationStatus::GetAppTitle());
    }
    return forms;
}

void DataForm::DiscardJournal()
{
    m_journal.Remove();
}
