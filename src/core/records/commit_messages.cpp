/*
 * Turns a waiting commit into what the user is told of it: a result and a text fitted to the
 * message window. told_of picks both by the verdict of the recovery and leaves the wording to the
 * helpers, which shorten lists of files through list_of_files and fold lists of companies through
 * in_lines.
 */
#include <algorithm>

#include "core/file_names.h"
#include "core/records/recovery.h"
#include "core/records/waiting_commit.h"

namespace korvo {
namespace {

/// The length of a line of the message window.
constexpr size_t kMessageLine = 60;

/// `text` broken at its spaces into lines that the message window holds.
std::string in_lines(const std::string& text) {
  // The result grows in step with `text`, a break taking the place of a space, so that positions
  // in the one hold for the other. A word longer than a line is not cut.
  std::string lines;
  size_t line_start = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    if (end - line_start > kMessageLine && at > line_start) {
      lines.back() = '\n';  // The space before this word.
      line_start = at;
    }
    lines.append(text, at, end - at);
    if (end < text.size()) lines += ' ';
    at = end + 1;
  }
  return lines;
}

/// As the messages name a record: its name, why it cannot be used, and what it may name.
std::string record_and_reason(const Waiting& commit) {
  std::string text = host::name_in_folder(commit.record) + ":";
  // The reason has a line of its own where both do not fit on one.
  const bool fits = text.size() + 1 + commit.found.reason.size() <= kMessageLine;
  text += (fits ? " " : "\n") + commit.found.reason;
  // A commit with a scope is told by its companies, whatever its verdict and whichever files are
  // in place.
  if (commit.scope) return text + "\n" + in_lines(companies_for_message(*commit.scope));
  if (commit.found.verdict == host::Verdict::undeletable) return text + "\nIts files are all new";
  if (!commit.found.in_place.empty())
    text += "\n" + list_of_files(commit.found.in_place, "New already: ");
  return text;
}

// In the order of first mention, each company once; targets whose names tell no company are passed
// over.
std::vector<std::string> companies_of(const std::vector<host::CommitEntry>& entries) {
  std::vector<std::string> companies;
  for (const host::CommitEntry& entry : entries) {
    std::string company = company_of_file_name(host::name_in_folder(entry.target));
    if (!company.empty() && std::ranges::find(companies, company) == companies.end())
      companies.push_back(std::move(company));
  }
  return companies;
}

std::string files_and_what_is_new(const std::vector<std::string>& files,
                                  const std::vector<std::string>& in_place) {
  std::string text = list_of_files(files);
  if (!in_place.empty()) text += "\n" + list_of_files(in_place, "New already: ");
  return text;
}

}  // namespace

std::string list_of_files(std::span<const std::string> paths, std::string_view before) {
  // The count ", and 99 more" takes 13 characters, which leaves 47 of the 60 to the names before
  // the last. After a list of 40, a last name of 8 fits (40 + 2 + 8 = 50), but with more names to
  // come the count takes its place.
  constexpr size_t kRoomBeforeMore = kMessageLine - std::string_view(", and 99 more").size();
  std::string list(before);
  for (size_t shown = 0; shown < paths.size(); ++shown) {
    const std::string name = host::name_in_folder(paths[shown]);
    const size_t room = shown + 1 == paths.size() ? kMessageLine : kRoomBeforeMore;
    // The first name goes in whatever its length, so the count never stands without a name.
    const bool is_first = list.size() == before.size();
    if (!is_first && list.size() + 2 + name.size() > room)
      return list + format_to_buffer(", and %d more", static_cast<int>(paths.size() - shown));
    list += (is_first ? "" : ", ") + name;
  }
  return list;
}

Told told_of(const Waiting& commit) {
  using host::Verdict;
  const host::Recovery& found = commit.found;
  switch (found.verdict) {
    case Verdict::finished:
    case Verdict::live: break;
    case Verdict::held:
      // A broken link is told before the unfinished commit itself, and by its first path alone.
      if (!found.links_to_nothing.empty())
        return {Result::link_to_nothing, found.links_to_nothing.front()};
      if (!found.loops.empty()) return {Result::link_loop, found.loops.front()};
      return {Result::commit_unfinished,
              list_of_files(found.named) + (found.reason.empty() ? "" : "\n" + found.reason)};
    case Verdict::stranded: {
      std::string text = files_and_what_is_new(found.named, found.in_place);
      std::string companies;
      for (const std::string& company : companies_of(found.entries))
        companies += (companies.empty() ? "Of " : ", ") + company;
      return {Result::commit_stranded,
              companies.empty() ? text : text + "\n" + in_lines(companies)};
    }
    case Verdict::foreign: return {Result::commit_foreign, list_of_files(found.named)};
    case Verdict::unwritable:
    case Verdict::undeletable: return {Result::record_unwritable, record_and_reason(commit)};
    case Verdict::unreadable: return {Result::record_unreadable, record_and_reason(commit)};
  }
  // Finished and live commits both end here, without a text.
  return {Result::commit_live, {}};
}

}  // namespace korvo
