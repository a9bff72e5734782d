/* Bluetooth company identifiers: to be generated from the assigned numbers. */
#include "bt-company-ids.h"

const value_string bt_company_id_vals[] = {
    {0, NULL},
};
