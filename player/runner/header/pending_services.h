// The service-table slots whose work is built later. Each points at a
// routine of the slot's own convention and argument bytes that does
// nothing and answers 0, as a service that cannot act; a slot leaves this
// file when its work lands.
#pragma once

#include "qvx/run_service_table.h"

namespace qvx::player {

void FillPendingServices(RunServiceTable& table);

}  // namespace qvx::player
