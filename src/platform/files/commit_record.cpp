#include "platform/files/commit_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <tuple>

#include "platform/files/commit_reasons.h"

namespace korvo::host {
namespace {

/// The record as it lies, read without taking it: another process may hold it, or this one may
/// not write it.
Status read_untaken(std::string_view name, std::vector<std::uint8_t>& bytes) {
  std::string path;
  if (Status status = resolve_name(name, path); !status.ok()) return status;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return Status::last();
  struct stat facts {};
  Status status;
  if (fstat(descriptor, &facts) != 0) {
    status = Status::last();
  } else if (!S_ISREG(facts.st_mode)) {
    status = std::errc::is_a_directory;
  } else {
    bytes.resize(static_cast<std::size_t>(std::min<std::int64_t>(facts.st_size, kLongestRecord)));
    std::size_t count = 0;
    status = read_descriptor(descriptor, bytes, 0, count);
    bytes.resize(count);
  }
  ::close(descriptor);
  return status;
}

Status read_whole(File& record, std::vector<std::uint8_t>& bytes) {
  std::int64_t size = 0;
  if (Status status = record.size(size); !status.ok()) return status;
  bytes.resize(static_cast<std::size_t>(std::min(size, kLongestRecord)));
  return record.read(bytes, 0);
}

std::string describe(Status status) { return status.reason(); }

std::vector<std::string> targets_of(const std::vector<CommitEntry>& entries) {
  std::vector<std::string> targets;
  targets.reserve(entries.size());
  for (const CommitEntry& entry : entries) targets.push_back(entry.target);
  return targets;
}

/// The work files whose contents the commit still needs: `all` of them, or those that wait.
std::vector<std::string> awaited_work_files(const std::vector<CommitEntry>& entries, bool all) {
  std::vector<std::string> awaited;
  for (const CommitEntry& entry : entries) {
    std::string path;
    if (!work_path_of(entry, path).ok()) continue;
    Status why;
    if (all || state_of(entry, why) == FileState::waiting) awaited.push_back(path);
  }
  return awaited;
}

bool is_refused_writing(Status status) {
  return status == std::errc::permission_denied || status == std::errc::operation_not_permitted ||
         status == std::errc::read_only_file_system;
}

std::string reason_for(CommitContents::Loss loss) {
  using Loss = CommitContents::Loss;
  switch (loss) {
    case Loss::none: break;
    case Loss::cut_short: return "it is cut short";
    case Loss::damaged: return "it is damaged";
    case Loss::earlier: return "it is of an earlier release";
  }
  return {};
}

/// What the record says of itself, for the recovery to keep writers off.
void take_what_it_says(Data bytes, const CommitContents& contents, Recovery& recovery) {
  recovery.entries = contents.entries;
  recovery.loss = contents.loss;
  recovery.head = contents.head;
  recovery.identity = identity_of_record(bytes);
}

/// Tells of a record that this process cannot take, from what can be read of it.
void judge_untaken(std::string_view name, Status refusal, Recovery& recovery) {
  std::vector<std::uint8_t> bytes;
  const Status read = read_untaken(name, bytes);
  if (read == std::errc::no_such_file_or_directory) return;  // It has just been finished.
  if (refusal == kInUse) {
    recovery.verdict = Verdict::live;
  } else if (is_refused_writing(refusal) && read.ok()) {
    recovery.verdict = Verdict::unwritable;
    recovery.reason = why_not_writable(name, refusal);
  } else {
    recovery.verdict = Verdict::unreadable;
    recovery.reason = describe(read.ok() ? refusal : read);
  }
  if (read.ok()) {
    take_what_it_says(bytes, decode_commit(bytes), recovery);
  } else {
    recovery.loss = CommitContents::Loss::damaged;
  }
  // A live commit still needs every work file that is there; one that waits, those it names.
  recovery.awaited = awaited_work_files(recovery.entries, recovery.verdict == Verdict::live);
  if (recovery.verdict != Verdict::live) recovery.named.emplace_back(name);
}

/// Deletes the work file of `entry` where it still holds what the record has.
void delete_work_file(const CommitEntry& entry) {
  std::string path;
  Contents found;
  File work;
  if (work_path_of(entry, path).ok() && measure_file(path, found) && found == entry.contents &&
      work.open(path, Sharing::exclusive).ok())
    std::ignore = work.remove();
}

/// Deletes those work files of `entries` at the site that still hold what the record has and
/// that are not of a company in `kept`. Only a record whose digests are this release's tells.
void delete_work_files(const CommitContents& contents, const Site& site,
                       const std::vector<std::string>& kept = {}) {
  if (contents.form != CommitContents::Form::current) return;
  for (const CommitEntry& entry : contents.entries) {
    const bool is_kept =
        site.company_of &&
        std::ranges::find(kept, site.company_of(name_in_folder(entry.target))) != kept.end();
    if (is_sites_own(entry, site) && !is_kept) delete_work_file(entry);
  }
}

/// Whether every file that the record names is there, each work file as recorded: the renames
/// start only once a record is read whole, so such a commit never began. Its count of files is
/// trusted only where the record reads to its last byte by it.
bool never_began(const CommitContents& contents) {
  return contents.form == CommitContents::Form::current && contents.counts_hold &&
         !contents.entries.empty() &&
         std::ranges::all_of(contents.entries, [](const CommitEntry& entry) {
           std::string path;
           Contents found;
           return work_path_of(entry, path).ok() && measure_file(path, found) &&
                  found == entry.contents;
         });
}

std::vector<std::string> targets_in(const std::vector<CommitEntry>& entries,
                                    const std::vector<FileState>& states, FileState wanted) {
  std::vector<std::string> targets;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (states[i] == wanted) targets.push_back(entries[i].target);
  }
  return targets;
}

/// Whether every file is done or waits. Otherwise the verdict says why not, and names the files.
bool judge(const std::vector<CommitEntry>& entries, std::vector<FileState>& states,
           Recovery& recovery) {
  states.clear();
  Status why;
  for (const CommitEntry& entry : entries) states.push_back(state_of(entry, why));
  recovery.in_place = targets_in(entries, states, FileState::done);
  if (std::ranges::find(states, FileState::neither) != states.end()) {
    recovery.verdict = Verdict::stranded;
    recovery.named = targets_in(entries, states, FileState::neither);
  } else if (std::ranges::find(states, FileState::looped) != states.end()) {
    recovery.verdict = Verdict::held;
    recovery.named = targets_in(entries, states, FileState::looped);
    recovery.loops = recovery.named;
  } else if (std::ranges::find(states, FileState::unreached) != states.end()) {
    recovery.verdict = Verdict::held;
    recovery.named = targets_in(entries, states, FileState::unreached);
    for (const std::string& target : recovery.named) {
      if (std::string link = link_to_nothing(target); !link.empty())
        recovery.links_to_nothing.push_back(std::move(link));
    }
    if (recovery.links_to_nothing.empty()) recovery.reason = describe(why);
  }
  return recovery.verdict == Verdict::finished;
}

/// Takes every target, and puts in place every file that waits, or none.
void carry_out(const std::vector<CommitEntry>& entries, Recovery& recovery) {
  std::vector<FileState> states;
  if (!judge(entries, states, recovery)) return;
  std::vector<File> held(entries.size());
  for (std::size_t i = 0; i < held.size(); ++i) {
    const Status status = held[i].open(entries[i].target, Sharing::exclusive);
    if (!status.ok() && status != std::errc::no_such_file_or_directory)
      recovery.verdict = Verdict::held;
  }
  if (recovery.verdict == Verdict::held) {
    recovery.named = targets_in(entries, states, FileState::waiting);
    return;
  }
  // Judged again under the hold, since another station may have changed a file meanwhile.
  if (!judge(entries, states, recovery)) return;

  std::vector<Placement> placements;
  std::vector<std::string> not_done;
  Status why;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string lies;
    if (why = where_file_lies(entries[i].target, lies); !why.ok()) {
      not_done.push_back(entries[i].target);
      continue;
    }
    if (states[i] == FileState::done) {
      delete_work_file(entries[i]);  // A copy of what is in place, where it is still there.
      placements.push_back({.target = entries[i].target, .work = {}, .lies = lies});
    } else {
      placements.push_back(
          {.target = entries[i].target, .work = folder_of(lies) + entries[i].work, .lies = lies});
    }
  }
  std::ranges::move(put_in_place(placements, why), std::back_inserter(not_done));
  if (!not_done.empty()) {
    recovery.verdict = Verdict::held;
    recovery.named = not_done;
    recovery.reason = describe(why);
  }
}

bool is_clearable(const std::string& cleared, std::string_view record, const Site& site) {
  return folder_of(cleared) == folder_of(std::string(record)) && site.names_record &&
         site.names_record(name_in_folder(cleared)) && cleared != record;
}

/// Whether `found`, read from the record `cleared` names, is the record that the commit chose.
bool is_the_one_chosen(const ClearedRecord& cleared, Data found,
                       std::span<const CommitEntry> replaced) {
  if (cleared.was) return identity_of_record(found) == *cleared.was;
  const auto is_replaced = [&](const CommitEntry& entry) {
    return std::ranges::any_of(replaced, [&](const CommitEntry& each) {
      return upper_case(name_in_folder(each.target)) == upper_case(name_in_folder(entry.target));
    });
  };
  const CommitContents contents = decode_commit(found);
  return !contents.entries.empty() && std::ranges::all_of(contents.entries, is_replaced);
}

/// What is left of the record `contents` once the companies of `cleared.put_back` have been put
/// back: the files of those that remain, never to be carried out, guarding them alone.
std::vector<std::uint8_t> cut_down(const CommitContents& contents, const ClearedRecord& cleared,
                                   const Site& site) {
  CommitHead head = contents.head.value_or(CommitHead{});
  if (!contents.head) {
    // A record without a head guards where its work files lie, or everywhere if it is not whole.
    head.every_folder = !contents.is_read_whole();
    for (const CommitEntry& entry : contents.entries) {
      std::string work;
      if (work_path_of(entry, work).ok()) head.folders.push_back(folder_of(work));
    }
  }
  head.overruled = true;
  head.files_lost = head.files_lost || !contents.is_read_whole();
  head.companies = cleared.remaining;
  std::vector<CommitEntry> entries;
  for (const CommitEntry& entry : contents.entries) {
    const std::string company = site.company_of(name_in_folder(entry.target));
    if (std::ranges::find(cleared.put_back, company) == cleared.put_back.end())
      entries.push_back(entry);
  }
  return encode_commit(head, entries, {}, {});
}

/// Replaces the record at `path`, held by `held`, with `bytes`, by way of its staging name.
Status rewrite_record(const std::string& path, File& held, const std::vector<std::uint8_t>& bytes,
                      const Site& site) {
  const std::string staging = folder_of(path) + site.staging_of(name_in_folder(path));
  File written;
  Status status = written.open(staging, Sharing::exclusive, Creation::afresh);
  if (status.ok()) status = copy_access_rights(held, written);
  if (status.ok()) status = written.write(bytes, 0);
  if (status.ok()) status = written.sync_contents();
  if (status.ok() && std::rename(staging.c_str(), path.c_str()) != 0) status = Status::last();
  if (!status.ok()) {
    if (written.is_open()) std::ignore = written.remove();
    return status;
  }
  std::ignore = written.close();
  std::ignore = held.close();
  return sync_folder_of(path);
}

}  // namespace

Status CommitRecord::begin(std::string_view name, std::string_view staging, const CommitHead& head,
                           const std::vector<CommitEntry>& entries,
                           const std::vector<ClearedRecord>& clears, const ClosingMessage& closing,
                           const File* rights_from) {
  name_ = name;
  if (Status status = check_commit(head, entries, clears, closing); !status.ok()) return status;
  // Only the programs of one station share its record's names.
  if (const Status present = File().open(name, Sharing::exclusive); present == kInUse) {
    return kCommitting;
  } else if (present != std::errc::no_such_file_or_directory) {
    return std::errc::file_exists;  // A record that was left, whatever its state.
  }
  Status status = file_.open(staging, Sharing::exclusive, Creation::afresh);
  if (status == kInUse) return kCommitting;
  if (!status.ok()) return status;
  // Any station may have to finish it.
  if (rights_from && rights_from->is_open()) {
    if (status = copy_access_rights(*rights_from, file_); !status.ok()) return status;
  }
  if (status = file_.write(encode_commit(head, entries, clears, closing), 0); !status.ok())
    return status;
  return file_.sync_contents();
}

Status CommitRecord::complete() {
  const Status status = file_.give_name(name_);
  return status == std::errc::file_exists ? Status(kCommitting) : status;
}

Status CommitRecord::remove() {
  if (!file_.is_open()) return {};
  std::string path;
  if (Status status = file_.remove(); !status.ok()) return status;
  if (Status status = resolve_name(name_, path); !status.ok()) return status;
  return sync_folder_of(path);
}

bool CommitRecord::is_there() const {
  std::string path;
  return resolve_name(name_, path).ok() && host::is_there(path);
}

void CommitRecord::keep() { std::ignore = file_.close(); }

void recover_commit(std::string_view name, const Site& site, Recovery& recovery) {
  recovery = {};
  File record;
  const Status taken = record.open(name, Sharing::exclusive);
  if (taken == std::errc::no_such_file_or_directory) return;
  if (!taken.ok()) return judge_untaken(name, taken, recovery);

  std::vector<std::uint8_t> bytes;
  if (const Status status = read_whole(record, bytes); !status.ok()) {
    recovery.verdict = Verdict::unreadable;
    recovery.loss = CommitContents::Loss::damaged;
    recovery.reason = describe(status);
    recovery.named.emplace_back(name);
    return;
  }
  const CommitContents contents = decode_commit(bytes);
  take_what_it_says(bytes, contents, recovery);
  std::string path;
  const auto remove_record = [&] {
    const Status removed = record.remove();
    if (removed.ok()) {
      if (resolve_name(name, path).ok()) std::ignore = sync_folder_of(path);
      return true;
    }
    recovery.verdict = Verdict::undeletable;
    recovery.reason =
        why_not_deleted(resolve_name(name, path).ok() ? path : std::string(name), removed);
    recovery.named = {std::string(name)};
    return false;
  };

  const bool is_overruled = contents.head && contents.head->overruled;
  if (!contents.is_read_whole() || is_overruled) {
    const bool is_all_own = std::ranges::all_of(
        contents.entries, [&](const CommitEntry& entry) { return is_sites_own(entry, site); });
    if (!contents.is_read_whole() && !is_overruled && is_all_own && never_began(contents)) {
      // The record goes first: a work file that it names is deleted only once it is gone.
      if (remove_record()) delete_work_files(contents, site);
      return;
    }
    // Damaged, or put back in part: nothing can be known of the rest, and nothing is done.
    std::vector<FileState> states;
    if (contents.is_read_whole() && !contents.head->files_lost) {
      std::ignore = judge(contents.entries, states, recovery);
      recovery.verdict = Verdict::stranded;
      recovery.named = targets_of(contents.entries);
    } else {
      recovery.verdict = Verdict::unreadable;
      // Read whole, it is what another change left of a record that was not.
      recovery.reason = contents.is_read_whole()
                            ? "it was damaged, and another change put back part of it"
                            : reason_for(contents.loss);
      recovery.named = {std::string(name)};
    }
    recovery.awaited = awaited_work_files(contents.entries, false);
    return;
  }
  if (!std::ranges::all_of(contents.entries,
                           [&](const CommitEntry& entry) { return is_sites_own(entry, site); })) {
    recovery.verdict = Verdict::foreign;
    recovery.named.emplace_back(name);
    return;
  }

  carry_out(contents.entries, recovery);
  if (recovery.verdict != Verdict::finished) {
    recovery.awaited = awaited_work_files(contents.entries, false);
    return;
  }
  recovery.changed_others =
      clear_records(contents.clears, name, contents.entries, site, recovery.undeleted);
  recovery.closing = contents.closing;
  // One that stays names only files that are in place; it is told, and keeps writers off them.
  std::ignore = remove_record();
}

void discard_unnamed_commit(std::string_view staging, std::string_view name, const Site& site) {
  File record;
  std::vector<std::uint8_t> bytes;
  if (!record.open(staging, Sharing::exclusive).ok()) return;
  struct stat named {};
  std::string path;
  const bool is_named = resolve_name(name, path).ok() && stat(path.c_str(), &named) == 0;
  // Where the record has its name too, both names lead to one file, which is the record.
  if (is_named && resolve_name(staging, path).ok()) {
    std::ignore = unlink(path.c_str());
    std::ignore = record.close();
    return;
  }
  if (!read_whole(record, bytes).ok()) bytes.clear();
  // The record goes first: a work file that it names is deleted only once it is gone.
  if (record.remove().ok() && !bytes.empty()) delete_work_files(decode_commit(bytes), site);
}

bool clear_records(std::span<const ClearedRecord> clears, std::string_view record,
                   std::span<const CommitEntry> replaced, const Site& site,
                   std::vector<Undeleted>& undeleted) {
  bool changed = false;
  std::string folder;
  for (const ClearedRecord& each : clears) {
    if (!is_clearable(each.name, record, site)) continue;
    File cleared;
    std::vector<std::uint8_t> bytes;
    if (!cleared.open(each.name, Sharing::exclusive).ok() || !read_whole(cleared, bytes).ok() ||
        !is_the_one_chosen(each, bytes, replaced))
      continue;
    const CommitContents contents = decode_commit(bytes);
    std::string path;
    if (!resolve_name(each.name, path).ok()) path = each.name;
    const Status status = each.remaining.empty() || !site.company_of || !site.staging_of
                              ? cleared.remove()
                              : rewrite_record(path, cleared, cut_down(contents, each, site), site);
    if (!status.ok()) {
      undeleted.push_back({.record = path, .reason = why_not_deleted(path, status)});
      continue;
    }
    changed = true;
    folder = path;
    delete_work_files(contents, site, each.remaining);
  }
  if (!folder.empty()) std::ignore = sync_folder_of(folder);
  return changed;
}

}  // namespace korvo::host
