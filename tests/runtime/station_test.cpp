// Loading this console's station, and writing its dates back.
#include "core/base/dates.h"
#include "core/file_names.h"
#include "core/records/record_file.h"
#include "support/console.h"

namespace korvo::test {
namespace {

struct StationLoad : ConsoleTest {
  StationLoad() : ConsoleTest(StationType::pc_colour) {}

  // Reads this console's record from the file itself, so that a test compares what is on disk and
  // not the copy in `common()`.
  StationRecord stored_station() {
    OpenFile file;
    StationRecord station;
    EXPECT_OK(open_record_file(config_file(), OpenMode::shared, file));
    EXPECT_OK(read_record(station, station_record_number(common().console_number), file));
    return station;
  }

  void store_station(const StationRecord& station) {
    OpenFile file;
    ASSERT_OK(open_record_file(config_file(), OpenMode::exclusive, file));
    ASSERT_OK(write_record(station, station_record_number(common().console_number), file));
  }
};

TEST_F(StationLoad, TheStoredScreenAccessAndTheWriterInForceStayApart) {
  // An access that names no adapter is written through the BIOS, and must stay what it was.
  StationRecord station = stored_station();
  station.screen_access = ScreenWriter{7};
  // `define_stations` has already written today's date, so without another date here the check of
  // `working_date` below would pass even if nothing had been rewritten.
  station.working_date = "00/00/00";
  store_station(station);

  // The fixture's constructor loaded the station before the file was changed; it is given up here
  // so that the start loads the record just stored.
  show([] {
    deactivate_station();
    start_program({.number = 0, .title = "Station", .version = "03.00"});
  });
  EXPECT_EQ(screen_writer(), ScreenWriter::bios);
  EXPECT_EQ(common().active_station.screen_access, ScreenWriter{7});
  const StationRecord rewritten = stored_station();
  EXPECT_EQ(rewritten.screen_access, ScreenWriter{7}) << "the date update kept the byte";
  EXPECT_EQ(rewritten.working_date.view(), format_current_date_time().date);

  // The date is today's by now, so this second round asks for the update explicitly.
  show([] { update_station_record(DateUpdate::always); });
  EXPECT_EQ(screen_writer(), ScreenWriter::bios);
  EXPECT_EQ(stored_station().screen_access, ScreenWriter{7});
}

}  // namespace
}  // namespace korvo::test
