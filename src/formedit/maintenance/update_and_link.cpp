/*
 * Updates a company's formats from the master and, at a later start, puts the counts in its
 * headers right. The update builds the new contents in memory, writes the marker and then commits
 * and sorts them. When format maintenance starts, relink_layout_file reads the marker, stores the
 * recounted contents and only then deletes it. The two halves share nothing in memory: the marker
 * and the layout file carry all that passes between them.
 */
#include "core/file_names.h"
#include "formedit/file/commit.h"
#include "formedit/file/update_marker.h"
#include "formedit/formats/update.h"
#include "formedit/maintenance/maintenance.h"

namespace korvo {
namespace {

constexpr int kReadingRow = 7;
constexpr int kUpdatingRow = 8;
constexpr int kProgramColumn = 27;
constexpr int kReadingMarkColumn = 31;
constexpr int kFormatColumn = 38;
constexpr int kUpdatingMarkColumn = 43;
constexpr int kStageColumn = 45;
constexpr int kSortRow = 10;

constexpr int kLinkingRow = 12;
constexpr int kLinkingNameColumn = 8;
constexpr int kLinkingMarkColumn = 22;

void blink(int row, int col, int count) {
  constexpr int kRecordsPerBlink = 10;
  // Count 10 draws the star, 20 wipes it and 30 draws it again; the counts between change nothing.
  if (count % kRecordsPerBlink == 0)
    print_text_at(row, col, Attr::high, count / kRecordsPerBlink % 2 == 1 ? "*" : " ");
}

void show_stage(std::string_view text) {
  // The padding to 15, the length of the longest text, wipes what a longer stage left behind.
  print_at(kUpdatingRow, kStageColumn, Attr::high, "%-15s", text);
}

void show_progress(const UpdateProgress& progress) {
  using Stage = UpdateProgress::Stage;
  switch (progress.stage) {
    case Stage::reading_master:
      // The number is the same for a whole run of records, so it is printed only at the first.
      if (progress.count == 1)
        print_at(kReadingRow, kProgramColumn, Attr::high, "%2d", progress.number);
      return blink(kReadingRow, kReadingMarkColumn, progress.count);
    case Stage::reading_format:
      if (progress.count == 1) {
        print_at(kUpdatingRow, kFormatColumn, Attr::high, "%3d", progress.number);
        show_stage("(Reading)");
      }
      return blink(kUpdatingRow, kUpdatingMarkColumn, progress.count);
    case Stage::adding_program: return show_stage("(Adding Format)");
    case Stage::writing_format: return show_stage("(Writing)");
  }
}

bool select_master_and_company(CompanyId& id, LayoutFile& master, LayoutFile& company) {
  const auto go_on_if = [](Result opened) {
    return opened == Result::ok ? Move::next() : Move::again();
  };
  // The master is opened as soon as the application is known and stays open while the company is
  // asked for. The first step closes it in its preparation, so that no master from an earlier pass
  // is held while another application is chosen.
  const FormEnd end = run_form({
      application_step(id, topic_of(MaintenanceHelp::application),
                       {.field = kLayoutApplicationField,
                        .keeps_entry = true,
                        .prefills_company = false,
                        .prepare = [&] { master.close(); },
                        .accept = [&] { return go_on_if(master.open(id.master())); }}),
      company_step(id, topic_of(MaintenanceHelp::destination_company),
                   {.field = kLayoutCompanyField,
                    .rule = CompanyRule::not_master,
                    .accept = [&] { return go_on_if(company.open(id)); },
                    .on_back = [] { blank_field(kLayoutCompanyField); }}),
  });
  return end == FormEnd::completed;
}

/// The marker comes first: one too many costs a needless Linking, one too few leaves wrong counts.
/// An update that adds nothing leaves the marker alone, as it may name a Linking still owed.
Result finish_update_and_sort(LayoutFile& company, LayoutContents updated) {
  // The update only ever appends records, so an equal count means that nothing was added. The
  // contents are stored all the same, because the version in the header may be new.
  if (updated.records.size() <= company.contents().records.size())
    return company.store(std::move(updated));
  // This must be read before the marker is written over. With no marker the comparison is false.
  const bool was_owed = read_update_marker() == company.id();
  Result result = write_update_marker(company.id());
  if (result == Result::ok) {
    make_way_for_sort(kSortRow);
    // No first record is given, so it stays at 1: an update can add to several programs, and the
    // whole file may move.
    result = commit_and_sort(company, {std::move(updated)}, "PUTIL98");
  }
  // Control gets here when the marker could not be written or commit_and_sort has returned. A
  // marker that named this company before the update stays, as that Linking is still owed.
  if (!was_owed) delete_update_marker(company.id());
  return result;
}

}  // namespace

void update_formats_from_master(FormatMaintenance& state) {
  LayoutFile master;
  LayoutFile company;
  state.source_id.company.clear();
  if (!select_master_and_company(state.source_id, master, company) || !ask_are_you_sure()) return;

  print_at(kReadingRow, 0, Attr::normal, "Currently Reading  Program%c", vertical_line());
  print_at(kUpdatingRow, 0, Attr::normal, "Currently Updating Program%c   Format", vertical_line());
  LayoutContents updated =
      updated_from_master(company.contents(), master.contents(), show_progress);
  // The updated contents hold their own copies of the master's records, so the master can be let
  // go before the company's file is stored.
  master.close();
  clear_line(kUpdatingRow);
  if (finish_update_and_sort(company, std::move(updated)) != Result::ok)
    show_notice("No Format Was Changed.");
}

void relink_layout_file() {
  const auto id = read_update_marker();
  if (!id) return;
  // The marker goes once the counts are stored, or once there is no file left to count. While
  // another station holds the file, its failure is shown and the Linking waits for the next start.
  LayoutFile file;
  const Result opened = file.open_if_present(*id);
  // With the file gone there is nothing to recount, and a marker left in place would only be tried
  // again at the next start.
  if (opened == Result::not_found) delete_update_marker(*id);
  if (opened != Result::ok) return;

  print_at(kLinkingRow, 0, Attr::normal, "Linking:%12r:", ' ');
  print_at(kLinkingRow, kLinkingNameColumn, Attr::high, "%12s", layout_file(*id).name);
  const auto progress = [](int count) { blink(kLinkingRow, kLinkingMarkColumn, count); };
  // The marker goes only after the store has succeeded. If it fails, the marker stays and the
  // recount is tried again at the next start.
  if (file.store(with_counts_linked(file.contents(), progress)) == Result::ok)
    delete_update_marker(*id);
}

}  // namespace korvo
