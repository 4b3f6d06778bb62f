#pragma once

#include "HostedDataWindow.h"

#include "DataSet.h"
#include "DateView.h"
#include "LiveRecording.h"
#include "RealTimeController.h"
#include "RealTimeJournal.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

class ApplicationCore;
class DataInfoPicture;
class DataListView;
class GraphNavigator;
class GraphPicture;
class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class SummaryPage;

// A data window: the information panel with save and print, and the tab strip with the
// stacked graphs (sharing one time view) and the list of one data set. Its rooms: this file's
// DataForm.cpp builds and lays out the window; DataFormSession.cpp watches a live recording;
// DataFormSave.cpp asks, saves and shows the saved state; DataFormJournal.cpp keeps the journal.
class DataForm : public QWidget, public HostedDataWindow {
    Q_OBJECT

public:
    // The content's minimum size; below it the window scrolls.
    static constexpr double MinWidthTwips = 8550;
    static constexpr double MinHeightTwips = 6412.5;
    // The smallest height of one graph; below it the graphs scroll.
    static constexpr double MinGraphHeightTwips = 2000;

    // `sizeReference`: the widget whose size gives the default window size (0.9 of it).
    explicit DataForm(QWidget* sizeReference = nullptr);
    ~DataForm() override;

    // HostedDataWindow
    QWidget* Widget() override { return this; }
    bool FileSaveCheck() override;
    QSize LeastContentSize() const override;
    void ShowTempMode(int tempMode) override;

    // DataWindow
    void AllDataSet(std::shared_ptr<const ::Recording> recording) override;
    void SetDataNotices(const QStringList& notices) override;
    // RealStart: the window is made for its core's live recording, starts it and watches it.
    void RealStart(int intervalSeconds) override;
    void RealEnd() override;
    // The window's name: its title without the mark of unsaved data.
    QString Caption() const override { return m_caption; }
    double DataSettingProgressRatio() const override { return m_progress; }
    // Keeps the download in the journal until its data are saved or the user chose not to
    // save them; false (and the user is told) when the journal cannot be written.
    bool SecureDownload() override;
    std::optional<HardStatus> DownloadedStatus() const override;
    bool DataSaved() const override { return m_data.saved; }
    bool SaveData() override { return FileSaveCommand(); }

    // Sets channel `kind_num`'s display check box as a click would.
    void DataDispCheckValue(int kind_num, int val);
    // The save command: asks for the file and writes it; true when the data were saved.
    bool FileSaveCommand();
    void PrintOutCommand();
    // The journal of a crashed recording or download these data came from; the window holds
    // it until the data are saved or the user chose not to save them, and then removes it.
    void SetRecoveredJournal(const QString& path);
    // The journal the window holds: of the download it took or of the data it recovered;
    // empty when it holds none.
    QString Journal() const { return m_journal.path(); }

    // The journals of recordings and downloads a crash left unsaved, each opened as an unsaved
    // data window of `core`. Journals that gave no window stay on disk, and the user is told so in a
    // message owned by `owner`.
    static std::vector<DataForm*> OpenRecoveredJournals(ApplicationCore& core, QWidget* owner = nullptr);

    // Shows a live recording as it grows, without holding it: the window made for it
    // (RealStart) does, and keeps its journal once it ends.
    void Watch(LiveRecording& live);
    // Sample `count` of the watched recording was stored: the first shows the recording, later
    // ones add a list row, the summary, the information and the automatic scroll.
    void OneDataSet(std::int32_t count);

    // The sample count at which a recording stops (the data set's capacity unless lowered).
    void SetRealCapacity(qint32 capacity) { m_realCapacity = capacity; }
    const AutoScrollWindow& AutoScroll() const { return m_auto; }

    const DataSet& Data() const { return m_data; }
    int LayoutMode() const { return m_layoutMode; }
    GraphNavigator& Navigator() const { return *m_navigator; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct ChannelControls {
        GraphPicture* picture = nullptr;
        QWidget* row = nullptr;
        QAbstractButton* close = nullptr;
        QCheckBox* check = nullptr;
        QLabel* label = nullptr;
    };

    void BuildControls();
    QWidget* BuildPanel();
    QWidget* BuildGraphPage();
    void CreateChannelControls();
    void TitleChannelControls();
    void ClearChannelControls();
    // The caption and the information panel from the data, their origin and the file they
    // were saved to.
    void SetCaption();
    static QString RecoveredMark();
    void ShowInfo();
    // The title's mark and the save command follow whether the data are saved.
    void ShowSavedState();
    void SizeFromSettings();
    void SaveSize() const;
    void PanelToggle();
    void LayoutGraphs();
    QString PrintInfoText() const;
    void DiscardJournal();
    // The window watches a recording that runs.
    bool Recording() const;
    QGroupBox* BuildRealFrame();
    void FirstSampleShown();
    void RecordingEnded(LiveRecording::End why);
    void StopWatching();
    RealFrameControls FrameControls() const;
    void MoveAutoScroll();
    // The automatic scroll's extremes follow a change of unit.
    void AutoScrollUnitChanged();
    void ApplyAutoScroll();
    void ApplyFrameControls();
    void RealPauseCommand();
    void PauseChanged();
    void RealEndCommand();
    void FinishRecording();
    bool AskToSaveAfterRecording();
    // The save question for data not saved yet: true once they are saved or the user chose
    // not to save them (`declined`).
    bool AskToSave(bool& declined);

    DataSet m_data;
    DateView m_dates;
    GraphNavigator* m_navigator;
    QWidget* m_sizeReference;
    // 0 while a data set is set up; 1 after loading, 3 after a real-time sample.
    int m_layoutMode = 0;
    double m_progress = 0.0;
    RealTimeJournal m_journal;
    QString m_caption;
    QString m_panelTitle;
    // The name of the file the data were last saved to.
    QString m_savedFile;
    // The data came back from the journal of a recording or download a crash cut short.
    bool m_recovered = false;
    QPointer<LiveRecording> m_live;
    // The window was made for the recording it watches (RealStart).
    bool m_holdsRecording = false;
    // The recording ends because the window closes: the close asks the save question.
    bool m_endingToClose = false;
    AutoScrollWindow m_auto;
    qint32 m_realCapacity = DataSet::RealtimeCapacity;

    QScrollArea* m_windowPicture = nullptr;
    QWidget* m_base = nullptr;
    QWidget* m_panel = nullptr;
    DataInfoPicture* m_info = nullptr;
    QGroupBox* m_realFrame = nullptr;
    QLabel* m_realInterval = nullptr;
    QPushButton* m_realPause = nullptr;
    QPushButton* m_realEnd = nullptr;
    QCheckBox* m_realAuto = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QToolButton* m_panelToggle = nullptr;
    QTabWidget* m_tabs = nullptr;
    QScrollArea* m_graphScroll = nullptr;
    QWidget* m_graphs = nullptr;
    QVBoxLayout* m_graphLayout = nullptr;
    QGroupBox* m_dispFrame = nullptr;
    QHBoxLayout* m_dispLayout = nullptr;
    QPushButton* m_graphPrintButton = nullptr;
    DataListView* m_list = nullptr;
    SummaryPage* m_summary = nullptr;
    std::vector<ChannelControls> m_channels;
};
