// The commands that change one line or one field. Each has its room worked out first, so that the
// dialogue can size its entry; what is then typed must fit that room.
#pragma once

#include "formedit/section/section.h"

namespace korvo {

/// What the prompt row has room for.
inline constexpr int kLongestTextEntry = 63;

Result insert_line(Draft& draft, int line);
Result delete_line(Draft& draft, int line);

int room_to_insert(ItemView items, LayoutPlace cursor);
void insert_text(Draft& draft, LayoutPlace cursor, std::string_view text);

/// The columns from the cursor up to the next field, as many as an entry holds.
std::string text_to_alter(ItemView items, LayoutPlace cursor);
void overwrite_text(Draft& draft, LayoutPlace cursor, std::string_view text);

int room_to_delete(ItemView items, LayoutPlace cursor);
void delete_characters(Draft& draft, LayoutPlace cursor, int count);

/// The field that starts at the cursor, or null.
LayoutItem* field_at(Items& items, LayoutPlace cursor);

/// For `field`, which is one of `items`.
int room_to_widen(ItemView items, const LayoutItem& field);
bool is_valid_width(ItemView items, const LayoutItem& field, int width);

}  // namespace korvo
