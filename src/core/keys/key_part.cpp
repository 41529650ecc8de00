/*
 * Runs each operation on a key part through a `KeyTree` opened for that call alone. The three
 * updates share one frame that opens the tree, checks the key length, applies the damage policy,
 * and passes the outcome of the change to `finish_index_update` before reporting it. The search
 * stands apart: it reports nothing and leaves messages to its caller.
 */
#include "core/keys/key_part.h"

#include "core/keys/tree.h"
#include "core/process/reporting.h"

namespace korvo {
namespace {

Reported report(Location location, Result result, Slot slot) {
  if (result == Result::ok || result == Result::key_not_found) return {result};
  return show_error(location, result, make_slot_data_file_name(slot));
}

// What an update does with a part already marked damaged: single inserts refuse without a message,
// deletes refuse with one, and batches carry on.
enum class IfMarked { refuse_silently, refuse, go_on };

template <class Update>
Result update_tree(Slot slot, size_t key_length, Location location, IfMarked if_marked,
                   Update update) {
  return with_messages_held([&]() -> Result {
    KeyTree tree(slot, location);
    Result result = tree.open();
    // A key of another length would not fit the entries of the nodes, so a mismatch is treated as
    // damage before anything is changed.
    if (result == Result::ok && tree.key_length() != key_length) result = Result::key_part_damaged;
    if (result != Result::ok) return report(location, result, slot);

    if (tree.is_marked_damaged() && if_marked == IfMarked::refuse_silently)
      return Result::key_part_damaged;
    if (tree.is_marked_damaged() && if_marked == IfMarked::refuse)
      return report(location, Result::key_part_damaged, slot);
    return report(location, tree.finish_index_update(update(tree)), slot);
  });
}

}  // namespace

Result insert_index_key(ByteView key, Slot key_slot) {
  return update_tree(key_slot, key.size(), Location::key_insert, IfMarked::refuse_silently,
                     [&](KeyTree& tree) { return tree.insert(key); });
}

Result insert_key_batch(ByteView keys, size_t key_length, Slot key_slot) {
  const auto insert_all = [&](KeyTree& tree) {
    Result result = Result::ok;
    // Stops at the first key that fails. Trailing bytes shorter than one key are ignored.
    for (; result == Result::ok && keys.size() >= key_length; keys = keys.subspan(key_length))
      result = tree.insert(keys.first(key_length));
    return result;
  };
  return update_tree(key_slot, key_length, Location::key_insert, IfMarked::go_on, insert_all);
}

Result delete_index_key(ByteView key, Slot key_slot) {
  return update_tree(key_slot, key.size(), Location::key_delete, IfMarked::refuse,
                     [&](KeyTree& tree) { return tree.remove(key); });
}

Result search_key_file(ByteView fields, Slot key_slot, int32_t& record) {
  KeyTree tree(key_slot, Location::program);
  if (auto result = tree.open(); result != Result::ok) return result;
  // Even an empty tree: one that is marked damaged says nothing of the records that exist.
  if (tree.is_marked_damaged() || fields.size() + kKeyRecordNumberLength > tree.key_length())
    return Result::key_part_damaged;
  return tree.find_first(fields, record);
}

}  // namespace korvo
