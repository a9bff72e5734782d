/* Bluetooth company identifiers (assigned numbers), by identifier. */
#ifndef BT_COMPANY_IDS_H
#define BT_COMPANY_IDS_H

#include "host/packet.h"

/* Every assigned company identifier and its name; ends with a {0, NULL} row. */
extern const value_string bt_company_id_vals[];

#endif
