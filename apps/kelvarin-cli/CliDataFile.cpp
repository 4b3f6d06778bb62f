#include "CliCommand.h"
#include "CliOutput.h"

#include "DataSet.h"
#include "File.h"
#include "LangageSet.h"

namespace Cli {

bool OpenDataFile(const QString& path, DataSet& data)
{
    constexpr int NotOpenedText = 57;
    File::CsvData file;
    if (!File::CsvFileRead(path, file)) {
        CliOutput::Err() << LangageSet::GetMessageText(NotOpenedText) << '\n';
        CliOutput::Err().flush();
        return false;
    }
    data.AllDataSet(file.channels, file.set_date, file.data_type, file.data_form_type, file.hard_stat);
    return true;
}

} // namespace Cli
