#pragma once

#include <cstdint>

namespace korvo {

/// How an operation ended. Each value is also the number of its message in UTMESSAG.DAT.
enum class [[nodiscard]] Result : std::int16_t{
    ok = 0,

    // The file layer.
    not_found = 1,
    already_exists = 2,
    commit_unfinished = 3,    ///< Files of one commit that still wait to be put in place.
    commit_stranded = 8,      ///< Files of a commit that was cut short and cannot be finished.
    commit_foreign = 15,      ///< A commit's record names files that are not the site's own.
    station_committing = 16,  ///< Another program of this station is committing.
    commit_live = 17,         ///< Another station puts a commit's files in place.
    record_unwritable = 23,   ///< A commit's record that this station may not take.
    record_unreadable = 24,   ///< A commit's record of which nothing can be read.
    work_file_awaited = 30,   ///< A work file's name that a waiting commit of another file needs.
    across_disks = 45,        ///< A work file on another disk than the file it replaces.
    link_to_nothing = 53,     ///< A file's link leads to nothing, as to a disk not mounted.
    disk_full = 4,
    end_of_file = 5,
    record_locked = 6,
    file_in_use = 7,  ///< Or access denied.
    bad_path = 9,     ///< Or a printer that does not exist.
    printer_unavailable = 10,
    io_error = 11,
    bad_handle = 12,  ///< Or a file that a field or a key needs is not open.
    too_many_files = 13,
    record_in_use = 14,
    file_full = 31,
    key_part_damaged = 32,
    key_not_found = 33,
    bad_record_number = 34,
    field_not_found = 35,
    section_not_found = 36,
    file_not_described = 37,
    bad_description = 39,  ///< FR.DAT describes the file, or its folder, in a way that cannot work.
    read_only_disk = 47,   ///< A file that would be written, or made, on a disk mounted read-only.
    link_loop = 48,        ///< A name whose links lead round in a loop.

    // Entries and companies.
    not_a_number = 21,  ///< Or a value that does not fit its field.
    access_refused = 22,
    not_installed = 25,
    out_of_memory = 26,
    file_dictionary_missing = 28,
    folder_not_writable = 40,
    company_exists = 59,
    negative_size = 61,
    invalid_entry = 62,
    bad_folder = 63,  ///< Or a variable that is reserved to the screen.
    /// `not_found` in the programs that make a company's files, where its advice cannot help.
    not_found_in_setup = 64,
    company_not_found = 66,
    company_out_of_reach = 67,  ///< Its DS.DAT, through a link, leads to nothing.
    size_below_built = 302,
    program_jump_refused = 413,

    // File maintenance.
    label_not_written = 18,
    label_not_read = 19,
    bad_backup_file = 20,
    shrink_in_folder = 27,  ///< Another station holds a shrink's work files in that folder.
    wrong_disk = 29,
    restore_needs_room = 38,   ///< For the new files beside the old: it names how much.
    backup_file_missing = 41,  ///< From the disk in the drive, and so perhaps from the backup.
    other_backup = 49,         ///< A file or label of another backup run than disk 1.
    earlier_backup = 57,       ///< A file of an earlier run than disk 1, which it did not take.
    not_a_detail_file = 460,
    no_room_for_keys = 471,
    reorganize_and_relink = 474,
    converting_all = 481,
    /// The templates differ from those of a convert that was cut short and is to be taken up.
    templates_changed = 58,
    value_not_convertible = 482,
    nothing_to_relink = 556,

    // Print layouts.
    item_not_found = 42,
    variable_not_found = 46,
    layout_section_not_found = 52,
    layout_not_found = 55,
    variable_not_supplied = 56,
    layout_too_large = 84,
    no_room_to_insert = 85,
    no_text_to_alter = 87,
    line_holds_field = 89,
    block_does_not_fit = 91,
    no_field_here = 96,
    last_format = 452,
};

constexpr int number_of(Result result) { return static_cast<int>(result); }

/// Where a message comes from. The number is shown with it, for whoever is asked for help.
enum class Location : std::int16_t {
  program = 0,
  key_insert = 2,
  new_company = 8,
  terminal_date = 9,
  field_reset = 13,
  select_line = 21,
  key_delete = 36,
  report_field = 38,
  confirmation = 44,
  single_file_open = 46,
  layout_variable = 47,
  station_load = 50,
  field_read = 51,
  key_build = 53,
  record_operation = 58,
  program_location = 65,
  report_line = 66,
  print_destination = 69,
  field_store = 70,
  file_header = 72,
  report_start = 78,
  variable_value = 79,
  sort = 80,
  path_table = 87,
  initializer = 88,
  expand = 89,
  company_lookup = 91,
  company_change = 92,
  work_file = 96,
  commit = 97,
  file_set = 102,
  station_update = 136,
  help = 149,
  file_list = 275,
};

}  // namespace korvo
