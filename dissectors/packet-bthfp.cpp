/*
 * Bluetooth hands-free and headset profiles: AT commands and result codes,
 * text lines carried in RFCOMM UIH frames.  A command is "AT" and its
 * text, ended by CR; a result code is framed by CR LF ("\r\n+CIEV: 2,1\r\n",
 * "\r\nOK\r\n").  Each line is one item; the supported features of +BRSF
 * and the indicators of +CIND and +CIEV are decoded.
 */
#include "packet-bthfp.h"

#include <cstdlib>
#include <cstring>

#include "packet-bthci.h"

/* Indicators whose names a +CIND test response gives: at most this many, each name cut to 15 characters. */
#define HFP_MAX_INDICATORS 20
#define HFP_INDICATOR_NAME 16
/* The info column shows at most this much of a frame's lines. */
#define HFP_INFO_LEN 240

static int proto_bthfp = -1;

static int hf_command = -1;
static int hf_result = -1;
static int hf_hf_features = -1;
static int hf_ag_features = -1;
static int hf_indicator = -1;
static int hf_indicator_value = -1;
static int hf_hf_feature_bits[12];
static int hf_ag_feature_bits[14];

static gint ett_bthfp = -1;
static gint ett_line = -1;
static gint ett_features = -1;

/* ---- value tables ---- */

/* Names of the commands, by the text between "AT" and "=", "?" or the end. */
typedef struct _at_command_name {
    const char *command;
    const char *name;
} at_command_name;

static const at_command_name at_command_names[] = {
    {"+BRSF", "Supported features"},
    {"+BAC", "Available codecs"},
    {"+BCS", "Codec selection"},
    {"+BCC", "Codec connection"},
    {"+CIND", "Indicators"},
    {"+CIEV", "Indicator event"},
    {"+CMER", "Event reporting"},
    {"+CHLD", "Call hold and multiparty"},
    {"+CLIP", "Calling line identification"},
    {"+CCWA", "Call waiting notification"},
    {"+CMEE", "Extended error codes"},
    {"+COPS", "Network operator"},
    {"+CLCC", "Current calls"},
    {"+CNUM", "Subscriber number"},
    {"+CHUP", "Hang up"},
    {"+CKPD", "Headset button press"},
    {"+VGS", "Speaker gain"},
    {"+VGM", "Microphone gain"},
    {"+BVRA", "Voice recognition"},
    {"+NREC", "Noise reduction and echo canceling"},
    {"+BINP", "Phone number for a voice tag"},
    {"+BLDN", "Redial last number"},
    {"+BTRH", "Response and hold"},
    {"+BIA", "Indicators activation"},
    {"+BIND", "HF indicators"},
    {"+BIEV", "HF indicator value"},
    {"+VTS", "DTMF tone"},
    {"+BSIR", "In-band ring tone"},
    {"+XAPL", "Apple accessory features"},
    {"+IPHONEACCEV", "Apple accessory event"},
    {"+XEVENT", "Vendor event"},
    {"A", "Answer call"},
    {"D", "Dial"},
};

/* Supported features of the hands-free unit (AT+BRSF) and of the audio gateway (+BRSF), bit by bit. */
static const char *const hf_feature_names[12] = {
    "EC and/or NR function",
    "Three-way calling",
    "CLI presentation",
    "Voice recognition activation",
    "Remote volume control",
    "Enhanced call status",
    "Enhanced call control",
    "Codec negotiation",
    "HF indicators",
    "eSCO S4 settings",
    "Enhanced voice recognition status",
    "Voice recognition text",
};

static const char *const ag_feature_names[14] = {
    "Three-way calling",
    "EC and/or NR function",
    "Voice recognition function",
    "In-band ring tone",
    "Attach a number to a voice tag",
    "Ability to reject a call",
    "Enhanced call status",
    "Enhanced call control",
    "Extended error result codes",
    "Codec negotiation",
    "HF indicators",
    "eSCO S4 settings",
    "Enhanced voice recognition status",
    "Voice recognition text",
};

/* ---- fields and subtrees ---- */

/* The fixed fields, then one boolean per feature bit (filled at registration). */
#define HFP_FIXED_FIELDS 6
static hf_register_info hf[HFP_FIXED_FIELDS + 12 + 14] = {
    {&hf_command, {"Command", "bthfp.command", FT_STRING, BASE_NONE, NULL, 0, "AT command line", HFILL}},
    {&hf_result, {"Result", "bthfp.result", FT_STRING, BASE_NONE, NULL, 0, "Result code line", HFILL}},
    {&hf_hf_features,
     {"HF Supported Features", "bthfp.hf_features", FT_UINT32, BASE_HEX, NULL, 0, "Hands-free unit features", HFILL}},
    {&hf_ag_features,
     {"AG Supported Features", "bthfp.ag_features", FT_UINT32, BASE_HEX, NULL, 0, "Audio gateway features", HFILL}},
    {&hf_indicator, {"Indicator", "bthfp.indicator", FT_UINT8, BASE_DEC, NULL, 0, "Indicator index", HFILL}},
    {&hf_indicator_value, {"Indicator Value", "bthfp.indicator_value", FT_UINT32, BASE_DEC, NULL, 0, NULL, HFILL}},
};

static gint *ett[] = {&ett_bthfp, &ett_line, &ett_features};

/* Filter names of the feature bits: "bthfp.hf_features.N" and "bthfp.ag_features.N". */
static char feature_abbrevs[12 + 14][32];

static void register_feature_fields(void)
{
    int n = HFP_FIXED_FIELDS;
    for (int i = 0; i < 12; i++, n++) {
        g_snprintf(feature_abbrevs[n - HFP_FIXED_FIELDS], sizeof feature_abbrevs[0], "bthfp.hf_features.bit%d", i);
        hf[n] = {&hf_hf_feature_bits[i],
                 {hf_feature_names[i], feature_abbrevs[n - HFP_FIXED_FIELDS], FT_BOOLEAN, 32, NULL, 1u << i, NULL,
                  HFILL}};
    }
    for (int i = 0; i < 14; i++, n++) {
        g_snprintf(feature_abbrevs[n - HFP_FIXED_FIELDS], sizeof feature_abbrevs[0], "bthfp.ag_features.bit%d", i);
        hf[n] = {&hf_ag_feature_bits[i],
                 {ag_feature_names[i], feature_abbrevs[n - HFP_FIXED_FIELDS], FT_BOOLEAN, 32, NULL, 1u << i, NULL,
                  HFILL}};
    }
}

/* ---- indicator names across frames ---- */

typedef struct _indicator_names {
    int count;
    char name[HFP_MAX_INDICATORS][HFP_INDICATOR_NAME];
} indicator_names;

/* The names of the last +CIND test response of the reading (first pass). */
static indicator_names known_indicators;

static void hfp_init(void)
{
    memset(&known_indicators, 0, sizeof known_indicators);
}

/* ---- lines ---- */

gboolean bthfp_looks_like_at(tvbuff_t *tvb, int off, int len, gboolean channel_is_at)
{
    if (len < 2 || tvb_length_remaining(tvb, off) < len)
        return FALSE;
    const guint8 *p = tvb_get_ptr(tvb, off, len);
    for (int i = 0; i < len; i++)
        if ((p[i] < 0x20 || p[i] > 0x7E) && p[i] != '\r' && p[i] != '\n')
            return FALSE;
    if (channel_is_at)
        return TRUE;
    /* A channel is taken for hands-free AT lines from its first "AT+" command or "+NAME:" result
       code: a bare OK or ERROR could be any serial text, and other AT command sets (OBD dongles'
       ATZ, ATMA...) are not the hands-free ones. */
    if (len >= 3 && (p[0] == 'A' || p[0] == 'a') && (p[1] == 'T' || p[1] == 't') && p[2] == '+')
        return TRUE;
    int i = 0;
    while (i < len && (p[i] == '\r' || p[i] == '\n'))
        i++;
    if (i == 0 || i >= len || p[i] != '+')
        return FALSE;
    while (i < len && p[i] != ':' && p[i] != '\r' && p[i] != '\n')
        i++;
    return i < len && p[i] == ':';
}

/* Whether the line of `len` bytes at `p` begins with `prefix`. */
static gboolean starts_with(const guint8 *p, int len, const char *prefix)
{
    size_t n = strlen(prefix);
    return (size_t)len >= n && memcmp(p, prefix, n) == 0;
}

/* The number after the prefix (digits only), or -1. */
static long number_after(const guint8 *p, int len, int from)
{
    while (from < len && p[from] == ' ')
        from++;
    long v = 0;
    int digits = 0;
    for (; from < len && p[from] >= '0' && p[from] <= '9' && digits < 10; from++, digits++)
        v = v * 10 + (p[from] - '0');
    return digits ? v : -1;
}

/* The name of a command line ("AT+BRSF=959" gives "Supported features"), or null. */
static const char *command_name(const guint8 *p, int len)
{
    int end = 2;
    while (end < len && p[end] != '=' && p[end] != '?')
        end++;
    for (const at_command_name &c : at_command_names) {
        size_t n = strlen(c.command);
        if (c.command[0] != '+' && len > 2 && (p[2] == c.command[0] || p[2] == (c.command[0] | 0x20)))
            return c.name; /* ATA, ATD...: one letter */
        if ((size_t)(end - 2) == n && memcmp(p + 2, c.command, n) == 0)
            return c.name;
    }
    return NULL;
}

/* A +CIND test response: the quoted names, in order. */
static void learn_indicator_names(const guint8 *p, int len, indicator_names *names)
{
    names->count = 0;
    for (int i = 0; i < len && names->count < HFP_MAX_INDICATORS; i++) {
        if (p[i] != '"')
            continue;
        int j = i + 1;
        while (j < len && p[j] != '"')
            j++;
        int n = j - i - 1 < HFP_INDICATOR_NAME - 1 ? j - i - 1 : HFP_INDICATOR_NAME - 1;
        memcpy(names->name[names->count], p + i + 1, (size_t)n);
        names->name[names->count][n] = '\0';
        names->count++;
        i = j;
    }
}

static void add_features(proto_tree *t, tvbuff_t *tvb, int off, int len, long value, gboolean from_hf)
{
    proto_item *fi = proto_tree_add_uint(t, from_hf ? hf_hf_features : hf_ag_features, tvb, off, len, (guint32)value);
    proto_tree *ft = proto_item_add_subtree(fi, ett_features);
    const int *bits = from_hf ? hf_hf_feature_bits : hf_ag_feature_bits;
    int n = from_hf ? 12 : 14;
    for (int i = 0; i < n; i++)
        proto_tree_add_uint(ft, bits[i], tvb, off, len, (guint32)value);
}

/* Values after `from`, separated by commas: indicator values in order (+CIND) or one index and value (+CIEV). */
static void add_indicators(proto_tree *t, tvbuff_t *tvb, int off, const guint8 *p, int len, int from,
                           gboolean one_event, const indicator_names *names)
{
    int index = 1;
    int i = from;
    if (one_event) {
        long ind = number_after(p, len, from);
        if (ind < 0)
            return;
        while (i < len && p[i] != ',')
            i++;
        long v = number_after(p, len, i + 1);
        proto_item *ii = proto_tree_add_uint(t, hf_indicator, tvb, off, len, (guint32)ind);
        if (names && ind >= 1 && ind <= names->count)
            proto_item_append_text(ii, " (%s)", names->name[ind - 1]);
        if (v >= 0)
            proto_tree_add_uint(t, hf_indicator_value, tvb, off, len, (guint32)v);
        return;
    }
    while (i < len && index <= HFP_MAX_INDICATORS) {
        long v = number_after(p, len, i);
        if (v < 0)
            return;
        proto_item *vi = proto_tree_add_uint(t, hf_indicator_value, tvb, off, len, (guint32)v);
        if (names && index <= names->count)
            proto_item_append_text(vi, " (%s)", names->name[index - 1]);
        else
            proto_item_append_text(vi, " (indicator %d)", index);
        while (i < len && p[i] != ',')
            i++;
        i++;
        index++;
    }
}

/* One line of `len` bytes at `off` (its CR and LF left out). */
static void dissect_line(proto_tree *t, tvbuff_t *tvb, int off, int len, const indicator_names *names)
{
    const guint8 *p = tvb_get_ptr(tvb, off, len);
    gboolean is_command = len >= 2 && (p[0] == 'A' || p[0] == 'a') && (p[1] == 'T' || p[1] == 't');
    proto_item *li = proto_tree_add_item(t, is_command ? hf_command : hf_result, tvb, off, len, FALSE);
    proto_tree *lt = proto_item_add_subtree(li, ett_line);

    if (is_command) {
        if (const char *name = command_name(p, len))
            proto_item_append_text(li, " (%s)", name);
        if (starts_with(p, len, "AT+BRSF=")) {
            long v = number_after(p, len, 8);
            if (v >= 0)
                add_features(lt, tvb, off, len, v, TRUE);
        }
        return;
    }
    if (starts_with(p, len, "+BRSF:")) {
        long v = number_after(p, len, 6);
        if (v >= 0)
            add_features(lt, tvb, off, len, v, FALSE);
    } else if (starts_with(p, len, "+CIND:")) {
        int i = 6;
        while (i < len && p[i] == ' ')
            i++;
        if (i < len && p[i] != '(')
            add_indicators(lt, tvb, off, p, len, i, FALSE, names);
    } else if (starts_with(p, len, "+CIEV:")) {
        add_indicators(lt, tvb, off, p, len, 6, TRUE, names);
    }
}

static gboolean is_line_end(guint8 c)
{
    return c == '\r' || c == '\n';
}

/* The next line of the `len` bytes at `p` from `*at`: its start in `*start`, its length returned (0: no more). */
static int next_line(const guint8 *p, int len, int *at, int *start)
{
    int i = *at;
    while (i < len && is_line_end(p[i]))
        i++;
    *start = i;
    while (i < len && !is_line_end(p[i]))
        i++;
    *at = i;
    return i - *start;
}

static void dissect_bthfp(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    int len = tvb_length_remaining(tvb, 0);
    const guint8 *p = tvb_get_ptr(tvb, 0, len);

    /* first pass: the names of a +CIND test response, and a copy of them for this frame's indicator values */
    indicator_names *names = (indicator_names *)p_get_proto_data(pinfo->fd, proto_bthfp);
    if (!pinfo->fd->flags.visited && !names) {
        gboolean has_values = FALSE;
        int start, n;
        for (int i = 0; (n = next_line(p, len, &i, &start)) > 0;) {
            const guint8 *l = p + start;
            if (starts_with(l, n, "+CIND:")) {
                int j = 6;
                while (j < n && l[j] == ' ')
                    j++;
                if (j < n && l[j] == '(') {
                    learn_indicator_names(l, n, &known_indicators);
                    p_state_learnt(proto_bthfp, 0);
                }
                else
                    has_values = TRUE;
            } else if (starts_with(l, n, "+CIEV:")) {
                has_values = TRUE;
            }
        }
        if (has_values)
            p_state_used(proto_bthfp, 0);
        if (has_values && known_indicators.count) {
            names = (indicator_names *)p_alloc_proto_data(pinfo->fd, proto_bthfp, sizeof(indicator_names));
            *names = known_indicators;
        }
    }

    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "HFP");

    proto_item *ti = proto_tree_add_item(tree, proto_bthfp, tvb, 0, -1, FALSE);
    proto_tree *t = proto_item_add_subtree(ti, ett_bthfp);

    char info[HFP_INFO_LEN];
    size_t info_len = 0;
    info[0] = '\0';
    gboolean columns = check_col(pinfo->cinfo, COL_INFO);

    int start, line_len;
    for (int i = 0; (line_len = next_line(p, len, &i, &start)) > 0;) {
        dissect_line(t, tvb, start, line_len, names);
        if (columns) {
            size_t n = (size_t)line_len;
            if (info_len && info_len + 1 < sizeof info)
                info[info_len++] = ' ';
            if (n > sizeof info - 1 - info_len)
                n = sizeof info - 1 - info_len;
            memcpy(info + info_len, p + start, n);
            info_len += n;
            info[info_len] = '\0';
        }
    }

    if (columns) {
        col_clear(pinfo->cinfo, COL_INFO);
        bt_info_direction(pinfo);
        col_append_str(pinfo->cinfo, COL_INFO, info);
    }
}

/* ---- registration and hand-off ---- */

void proto_register_bthfp(void)
{
    register_feature_fields();
    proto_bthfp = proto_register_protocol("Bluetooth Hands-Free and Headset AT Commands", "HFP", "bthfp");
    register_dissector("bthfp", dissect_bthfp, proto_bthfp);
    proto_register_field_array(proto_bthfp, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
    register_init_routine(hfp_init);
}

void proto_reg_handoff_bthfp(void)
{
}
