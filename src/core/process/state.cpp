/*
 * Each shared object is built at the first call that asks for it, and later calls return the same
 * one.
 */
#include "core/process/state.h"

#include "core/base/dates.h"

namespace korvo {

ProgramIdentity& identity() {
  static ProgramIdentity instance;
  return instance;
}

CommonState& common() {
  static CommonState instance;
  return instance;
}

std::string working_date_display() {
  return date_in_order(common().active_station.working_date, common().date_order);
}

}  // namespace korvo
