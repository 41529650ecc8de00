#include "core/records/replacement.h"

#include <tuple>

#include "core/file_names.h"
#include "core/records/host_errors.h"
#include "platform/files/exchange.h"

namespace korvo {

Result WorkFile::create(const std::string& name) {
  discard();
  return create_record_file(name, CreateMode::work, file_);
}

// A work file that cannot be deleted does no harm: the next run empties it.
void WorkFile::discard() { std::ignore = delete_record_file(file_); }

Result Replacement::begin(const std::string& target, const Options& options) {
  committed_.reset();
  target_name_ = target;
  target_slot_ = options.held;
  if (target_slot_ == Slot::none) {
    const Result result = open_record_file(target, OpenMode::exclusive, own_hold_);
    if (result != Result::ok && result != Result::not_found) return result;
    target_slot_ = own_hold_;
  }
  return work_.create(options.work_name.empty() ? replacement_name(target) : options.work_name);
}

Result Replacement::begin(const std::string& target) { return begin(target, {}); }

Result Replacement::commit() { return commit_together(std::array{this}); }

Result Replacement::commit_together(std::span<Replacement* const> replacements) {
  std::vector<host::Exchange> exchanges;
  for (Replacement* each : replacements) {
    if (!each->work_.is_open()) return Result::io_error;
    exchanges.emplace_back(host_file(each->work_), host_file(each->target_slot_),
                           each->target_name_);
  }
  if (const host::Status status = host::Exchange::commit(exchanges); !status.ok())
    return map_dos_error(FileOperation::create, status);

  for (Replacement* each : replacements) {
    each->committed_ = each->work_.keep();
    each->own_hold_.reset();
    each->target_slot_ = Slot::none;
  }
  return Result::ok;
}

ReplacementBatch::Entry::~Entry() { std::ignore = work.remove(); }

void ReplacementBatch::take_over(Replacement& replacement) {
  Entry& entry = entries_.emplace_back();
  entry.name = replacement.target_name_;
  entry.work.swap(host_file(replacement.work_));
  if (replacement.target_slot_ != Slot::none)
    entry.target.swap(host_file(replacement.target_slot_));
  replacement.work_.keep().reset();
  replacement.own_hold_.reset();
  replacement.target_slot_ = Slot::none;
}

Result ReplacementBatch::commit() {
  std::vector<host::Exchange> exchanges;
  for (Entry& entry : entries_) exchanges.emplace_back(entry.work, entry.target, entry.name);
  if (const host::Status status = host::Exchange::commit(exchanges); !status.ok())
    return map_dos_error(FileOperation::create, status);
  for (Entry& entry : entries_) std::ignore = entry.work.close();  // It is on the disk already.
  entries_.clear();
  return Result::ok;
}

}  // namespace korvo
