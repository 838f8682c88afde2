// One CSV row per Sunday of the year.
#include "export/sundays_csv.h"

#include "csv/csv_text.h"
#include "export/year_columns.h"

namespace exporter {

// Appends row after row to one string, so the whole file is in memory before the caller gets it.
std::string SundaysCsv(const SundayTotals& totals) {
  std::string csv =
      "Sunday,Date,General Fund Givers,Building Fund Givers,General Fund,Building Fund,Total\r\n";
  // Runs to the year's last Sunday, not SundaysToDate(), so a gift entered for a later Sunday
  // shows here but not in the chart.
  for (int s = 1; s <= SundaysOfYear(); ++s) {
    double general = totals.General.Total[s];
    double building = totals.Building.Total[s];
    csv += std::to_string(s) + "," + SundayDate(s) + "," + std::to_string(totals.General.Givers[s]) + "," +
           std::to_string(totals.Building.Givers[s]) + ",";
    csv::AppendMoney(csv, general);
    csv += ',';
    csv::AppendMoney(csv, building);
    csv += ',';
    csv::AppendMoney(csv, general + building);
    csv += "\r\n";
  }
  return csv;
}

}  // namespace exporter
