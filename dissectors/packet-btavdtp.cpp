/*
 * Bluetooth AVDTP (audio/video distribution transport), L2CAP PSM 0x0019.
 *
 * The first L2CAP channel of a connection on the PSM carries signalling:
 * a header byte (transaction label, packet type, message type), for a
 * single or start packet the signal ID (a start packet also the number of
 * packets), then the signal's parameters; a message of several packets is
 * reassembled.  The next channel opened on the PSM is the transport
 * channel of the stream: RTP packets, for SBC streams with the SBC media
 * payload header before the frames.  Values of the signalling are
 * big-endian but the content protection type and the vendor codec IDs,
 * which are little-endian.
 */
#include "packet-btavdtp.h"

#include <cstdarg>
#include <cstring>

#include "bt-company-ids.h"
#include "bt-message-buffer.h"
#include "packet-bthci.h"
#include "packet-btl2cap.h"

/*
 * Connections followed at once (a further connection takes the slot of the
 * one seen least recently), and the longest signalling message that is
 * reassembled (a longer one is shown in its packets only).
 */
#define AVDTP_MAX_CONNECTIONS 16
#define AVDTP_MAX_MESSAGE 0x10000

static int proto_btavdtp = -1;

static int hf_transaction = -1;
static int hf_packet_type = -1;
static int hf_message_type = -1;
static int hf_nosp = -1;
static int hf_rfa = -1;
static int hf_signal_id = -1;
static int hf_acp_seid = -1;
static int hf_int_seid = -1;
static int hf_in_use = -1;
static int hf_media_type = -1;
static int hf_tsep = -1;
static int hf_error_code = -1;
static int hf_service_category = -1;
static int hf_losc = -1;
static int hf_recovery_type = -1;
static int hf_mrws = -1;
static int hf_mnmp = -1;
static int hf_cp_type = -1;
static int hf_hc_backch = -1;
static int hf_hc_media = -1;
static int hf_hc_recovery = -1;
static int hf_mux_frag = -1;
static int hf_codec_media_type = -1;
static int hf_media_codec_type = -1;
static int hf_sbc_16000 = -1, hf_sbc_32000 = -1, hf_sbc_44100 = -1, hf_sbc_48000 = -1;
static int hf_sbc_mono = -1, hf_sbc_dual = -1, hf_sbc_stereo = -1, hf_sbc_joint = -1;
static int hf_sbc_block_4 = -1, hf_sbc_block_8 = -1, hf_sbc_block_12 = -1, hf_sbc_block_16 = -1;
static int hf_sbc_subbands_4 = -1, hf_sbc_subbands_8 = -1;
static int hf_sbc_snr = -1, hf_sbc_loudness = -1;
static int hf_sbc_min_bitpool = -1, hf_sbc_max_bitpool = -1;
static int hf_mpeg_layer1 = -1, hf_mpeg_layer2 = -1, hf_mpeg_layer3 = -1, hf_mpeg_crc = -1;
static int hf_mpeg_mono = -1, hf_mpeg_dual = -1, hf_mpeg_stereo = -1, hf_mpeg_joint = -1;
static int hf_mpeg_mpf = -1;
static int hf_mpeg_16000 = -1, hf_mpeg_22050 = -1, hf_mpeg_24000 = -1, hf_mpeg_32000 = -1, hf_mpeg_44100 = -1,
           hf_mpeg_48000 = -1;
static int hf_mpeg_vbr = -1, hf_mpeg_bitrate_index = -1;
static int hf_aac_mpeg2_lc = -1, hf_aac_mpeg4_lc = -1, hf_aac_mpeg4_ltp = -1, hf_aac_mpeg4_scalable = -1;
static int hf_aac_8000 = -1, hf_aac_11025 = -1, hf_aac_12000 = -1, hf_aac_16000 = -1, hf_aac_22050 = -1,
           hf_aac_24000 = -1, hf_aac_32000 = -1, hf_aac_44100 = -1, hf_aac_48000 = -1, hf_aac_64000 = -1,
           hf_aac_88200 = -1, hf_aac_96000 = -1;
static int hf_aac_channels_1 = -1, hf_aac_channels_2 = -1;
static int hf_aac_vbr = -1, hf_aac_bitrate = -1;
static int hf_vendor_id = -1;
static int hf_vendor_codec_id = -1;
static int hf_codec_value = -1;
static int hf_delay = -1;
static int hf_data = -1;
static int hf_rtp_version = -1;
static int hf_rtp_padding = -1;
static int hf_rtp_extension = -1;
static int hf_rtp_csrc_count = -1;
static int hf_rtp_marker = -1;
static int hf_rtp_payload_type = -1;
static int hf_rtp_sequence_number = -1;
static int hf_rtp_timestamp = -1;
static int hf_rtp_ssrc = -1;
static int hf_rtp_csrc = -1;
static int hf_rtp_ext_profile = -1;
static int hf_rtp_ext_length = -1;
static int hf_scms_t = -1;
static int hf_sbc_fragmented = -1;
static int hf_sbc_start = -1;
static int hf_sbc_last = -1;
static int hf_sbc_rfa = -1;
static int hf_sbc_frames = -1;
static int hf_media_payload = -1;

static gint ett_btavdtp = -1;
static gint ett_header = -1;
static gint ett_seid = -1;
static gint ett_capability = -1;
static gint ett_codec = -1;
static gint ett_rtp = -1;
static gint ett_sbc_header = -1;

/* ---- value tables ---- */

#define SIG_DISCOVER 0x01
#define SIG_GET_CAPABILITIES 0x02
#define SIG_SET_CONFIGURATION 0x03
#define SIG_GET_CONFIGURATION 0x04
#define SIG_RECONFIGURE 0x05
#define SIG_OPEN 0x06
#define SIG_START 0x07
#define SIG_CLOSE 0x08
#define SIG_SUSPEND 0x09
#define SIG_ABORT 0x0A
#define SIG_SECURITY_CONTROL 0x0B
#define SIG_GET_ALL_CAPABILITIES 0x0C
#define SIG_DELAY_REPORT 0x0D

#define MSG_COMMAND 0
#define MSG_GENERAL_REJECT 1
#define MSG_ACCEPT 2
#define MSG_REJECT 3

#define PKT_SINGLE 0
#define PKT_START 1
#define PKT_CONTINUE 2
#define PKT_END 3

#define CAT_CONTENT_PROTECTION 4
#define CAT_MEDIA_CODEC 7
#define CP_SCMS_T 0x0002

static const value_string signal_id_vals[] = {
    {SIG_DISCOVER, "Discover"},
    {SIG_GET_CAPABILITIES, "Get Capabilities"},
    {SIG_SET_CONFIGURATION, "Set Configuration"},
    {SIG_GET_CONFIGURATION, "Get Configuration"},
    {SIG_RECONFIGURE, "Reconfigure"},
    {SIG_OPEN, "Open"},
    {SIG_START, "Start"},
    {SIG_CLOSE, "Close"},
    {SIG_SUSPEND, "Suspend"},
    {SIG_ABORT, "Abort"},
    {SIG_SECURITY_CONTROL, "Security Control"},
    {SIG_GET_ALL_CAPABILITIES, "Get All Capabilities"},
    {SIG_DELAY_REPORT, "Delay Report"},
    {0, NULL},
};

static const value_string message_type_vals[] = {
    {MSG_COMMAND, "Command"},
    {MSG_GENERAL_REJECT, "General Reject"},
    {MSG_ACCEPT, "Accept"},
    {MSG_REJECT, "Reject"},
    {0, NULL},
};

static const value_string packet_type_vals[] = {
    {PKT_SINGLE, "Single"},
    {PKT_START, "Start"},
    {PKT_CONTINUE, "Continue"},
    {PKT_END, "End"},
    {0, NULL},
};

static const value_string media_type_vals[] = {
    {0x00, "Audio"},
    {0x01, "Video"},
    {0x02, "Multimedia"},
    {0, NULL},
};

static const value_string tsep_vals[] = {
    {0, "Source"},
    {1, "Sink"},
    {0, NULL},
};

static const value_string in_use_vals[] = {
    {0, "Not in use"},
    {1, "In use"},
    {0, NULL},
};

static const value_string error_code_vals[] = {
    {0x01, "Bad Header Format"},
    {0x11, "Bad Length"},
    {0x12, "Bad ACP SEID"},
    {0x13, "SEP In Use"},
    {0x14, "SEP Not In Use"},
    {0x17, "Bad Service Category"},
    {0x18, "Bad Payload Format"},
    {0x19, "Not Supported Command"},
    {0x1A, "Invalid Capabilities"},
    {0x22, "Bad Recovery Type"},
    {0x23, "Bad Media Transport Format"},
    {0x25, "Bad Recovery Format"},
    {0x26, "Bad ROHC Format"},
    {0x27, "Bad CP Format"},
    {0x28, "Bad Multiplexing Format"},
    {0x29, "Unsupported Configuration"},
    {0x31, "Bad State"},
    {0xC1, "Invalid Codec Type"},
    {0xC2, "Not Supported Codec Type"},
    {0xC3, "Invalid Sampling Frequency"},
    {0xC4, "Not Supported Sampling Frequency"},
    {0xC5, "Invalid Channel Mode"},
    {0xC6, "Not Supported Channel Mode"},
    {0xC7, "Invalid Subbands"},
    {0xC8, "Not Supported Subbands"},
    {0xC9, "Invalid Allocation Method"},
    {0xCA, "Not Supported Allocation Method"},
    {0xCB, "Invalid Minimum Bitpool Value"},
    {0xCC, "Not Supported Minimum Bitpool Value"},
    {0xCD, "Invalid Maximum Bitpool Value"},
    {0xCE, "Not Supported Maximum Bitpool Value"},
    {0xCF, "Invalid Layer"},
    {0xD0, "Not Supported Layer"},
    {0xD1, "Not Supported CRC"},
    {0xD2, "Not Supported MPF"},
    {0xD3, "Not Supported VBR"},
    {0xD4, "Invalid Bit Rate"},
    {0xD5, "Not Supported Bit Rate"},
    {0xD6, "Invalid Object Type"},
    {0xD7, "Not Supported Object Type"},
    {0xD8, "Invalid Channels"},
    {0xD9, "Not Supported Channels"},
    {0xDD, "Invalid Block Length"},
    {0xE0, "Invalid CP Type"},
    {0xE1, "Invalid CP Format"},
    {0xE2, "Invalid Codec Parameter"},
    {0xE3, "Not Supported Codec Parameter"},
    {0, NULL},
};

static const value_string service_category_vals[] = {
    {0x01, "Media Transport"},
    {0x02, "Reporting"},
    {0x03, "Recovery"},
    {0x04, "Content Protection"},
    {0x05, "Header Compression"},
    {0x06, "Multiplexing"},
    {0x07, "Media Codec"},
    {0x08, "Delay Reporting"},
    {0, NULL},
};

static const value_string recovery_type_vals[] = {
    {0x01, "RFC2733"},
    {0, NULL},
};

static const value_string cp_type_vals[] = {
    {0x0001, "DTCP"},
    {0x0002, "SCMS-T"},
    {0, NULL},
};

static const value_string codec_type_vals[] = {
    {BTAVDTP_CODEC_SBC, "SBC"},
    {BTAVDTP_CODEC_MPEG12, "MPEG-1,2 Audio"},
    {BTAVDTP_CODEC_AAC, "MPEG-2,4 AAC"},
    {BTAVDTP_CODEC_ATRAC, "ATRAC family"},
    {BTAVDTP_CODEC_VENDOR, "Non-A2DP (vendor specific)"},
    {0, NULL},
};

/* Vendor-specific codecs by vendor ID and codec ID. */
typedef struct _vendor_codec {
    guint32 vendor_id;
    guint16 codec_id;
    const char *name;
} vendor_codec;

static const vendor_codec vendor_codecs[] = {
    {0x0000004F, 0x0001, "aptX"},
    {0x000000D7, 0x0024, "aptX HD"},
    {0x0000000A, 0x0002, "aptX Low Latency"},
    {0x000000D7, 0x00AD, "aptX Adaptive"},
    {0x0000000A, 0x00AD, "aptX Adaptive"},
    {0x0000012D, 0x00AA, "LDAC"},
};

const char *btavdtp_codec_type_name(guint8 codec_type)
{
    return val_to_str(codec_type, codec_type_vals, "Unknown");
}

const char *btavdtp_vendor_codec_name(guint32 vendor_id, guint16 codec_id)
{
    for (const vendor_codec &c : vendor_codecs)
        if (c.vendor_id == vendor_id && c.codec_id == codec_id)
            return c.name;
    return NULL;
}

/* ---- fields and subtrees ---- */

#define BOOL8(var, label, abbrev, mask) \
    {&var, {label, abbrev, FT_BOOLEAN, 8, NULL, mask, NULL, HFILL}}

static hf_register_info hf[] = {
    {&hf_transaction, {"Transaction", "btavdtp.transaction", FT_UINT8, BASE_DEC, NULL, 0xF0, NULL, HFILL}},
    {&hf_packet_type,
     {"Packet Type", "btavdtp.packet_type", FT_UINT8, BASE_HEX, VALS(packet_type_vals), 0x0C, NULL, HFILL}},
    {&hf_message_type,
     {"Message Type", "btavdtp.message_type", FT_UINT8, BASE_HEX, VALS(message_type_vals), 0x03, NULL, HFILL}},
    {&hf_nosp, {"Number of Signal Packets", "btavdtp.nosp", FT_UINT8, BASE_DEC, NULL, 0, NULL, HFILL}},
    {&hf_rfa, {"RFA", "btavdtp.rfa", FT_UINT8, BASE_HEX, NULL, 0xC0, "Reserved for future additions", HFILL}},
    {&hf_signal_id, {"Signal ID", "btavdtp.signal_id", FT_UINT8, BASE_HEX, VALS(signal_id_vals), 0x3F, NULL, HFILL}},
    {&hf_acp_seid, {"ACP SEID", "btavdtp.acp_seid", FT_UINT8, BASE_DEC, NULL, 0xFC, "Acceptor stream end point", HFILL}},
    {&hf_int_seid, {"INT SEID", "btavdtp.int_seid", FT_UINT8, BASE_DEC, NULL, 0xFC, "Initiator stream end point", HFILL}},
    {&hf_in_use, {"In Use", "btavdtp.in_use", FT_UINT8, BASE_DEC, VALS(in_use_vals), 0x02, NULL, HFILL}},
    {&hf_media_type, {"Media Type", "btavdtp.media_type", FT_UINT8, BASE_HEX, VALS(media_type_vals), 0xF0, NULL, HFILL}},
    {&hf_tsep, {"TSEP", "btavdtp.tsep", FT_UINT8, BASE_DEC, VALS(tsep_vals), 0x08, "Stream end point type", HFILL}},
    {&hf_error_code, {"Error Code", "btavdtp.error_code", FT_UINT8, BASE_HEX, VALS(error_code_vals), 0, NULL, HFILL}},
    {&hf_service_category,
     {"Service Category", "btavdtp.service_category", FT_UINT8, BASE_HEX, VALS(service_category_vals), 0, NULL,
      HFILL}},
    {&hf_losc, {"Length of Service Capability", "btavdtp.losc", FT_UINT8, BASE_DEC, NULL, 0, NULL, HFILL}},
    {&hf_recovery_type,
     {"Recovery Type", "btavdtp.recovery_type", FT_UINT8, BASE_HEX, VALS(recovery_type_vals), 0, NULL, HFILL}},
    {&hf_mrws, {"Maximum Recovery Window Size", "btavdtp.mrws", FT_UINT8, BASE_DEC, NULL, 0, NULL, HFILL}},
    {&hf_mnmp, {"Maximum Number of Media Packets", "btavdtp.mnmp", FT_UINT8, BASE_DEC, NULL, 0, NULL, HFILL}},
    {&hf_cp_type, {"Content Protection Type", "btavdtp.cp_type", FT_UINT16, BASE_HEX, VALS(cp_type_vals), 0, NULL, HFILL}},
    BOOL8(hf_hc_backch, "Back Channel", "btavdtp.hc.back_channel", 0x80),
    BOOL8(hf_hc_media, "Media", "btavdtp.hc.media", 0x40),
    BOOL8(hf_hc_recovery, "Recovery", "btavdtp.hc.recovery", 0x20),
    BOOL8(hf_mux_frag, "Fragmentation", "btavdtp.mux.fragmentation", 0x80),
    {&hf_codec_media_type,
     {"Media Type", "btavdtp.codec.media_type", FT_UINT8, BASE_HEX, VALS(media_type_vals), 0xF0, NULL, HFILL}},
    {&hf_media_codec_type,
     {"Media Codec Type", "btavdtp.media_codec_type", FT_UINT8, BASE_HEX, VALS(codec_type_vals), 0, NULL, HFILL}},
    BOOL8(hf_sbc_16000, "16 kHz", "btavdtp.sbc.frequency.16000", 0x80),
    BOOL8(hf_sbc_32000, "32 kHz", "btavdtp.sbc.frequency.32000", 0x40),
    BOOL8(hf_sbc_44100, "44.1 kHz", "btavdtp.sbc.frequency.44100", 0x20),
    BOOL8(hf_sbc_48000, "48 kHz", "btavdtp.sbc.frequency.48000", 0x10),
    BOOL8(hf_sbc_mono, "Mono", "btavdtp.sbc.channel_mode.mono", 0x08),
    BOOL8(hf_sbc_dual, "Dual Channel", "btavdtp.sbc.channel_mode.dual", 0x04),
    BOOL8(hf_sbc_stereo, "Stereo", "btavdtp.sbc.channel_mode.stereo", 0x02),
    BOOL8(hf_sbc_joint, "Joint Stereo", "btavdtp.sbc.channel_mode.joint_stereo", 0x01),
    BOOL8(hf_sbc_block_4, "Block Length 4", "btavdtp.sbc.block.4", 0x80),
    BOOL8(hf_sbc_block_8, "Block Length 8", "btavdtp.sbc.block.8", 0x40),
    BOOL8(hf_sbc_block_12, "Block Length 12", "btavdtp.sbc.block.12", 0x20),
    BOOL8(hf_sbc_block_16, "Block Length 16", "btavdtp.sbc.block.16", 0x10),
    BOOL8(hf_sbc_subbands_4, "4 Subbands", "btavdtp.sbc.subbands.4", 0x08),
    BOOL8(hf_sbc_subbands_8, "8 Subbands", "btavdtp.sbc.subbands.8", 0x04),
    BOOL8(hf_sbc_snr, "Allocation Method SNR", "btavdtp.sbc.allocation.snr", 0x02),
    BOOL8(hf_sbc_loudness, "Allocation Method Loudness", "btavdtp.sbc.allocation.loudness", 0x01),
    {&hf_sbc_min_bitpool, {"Minimum Bitpool", "btavdtp.sbc.minimum_bitpool", FT_UINT8, BASE_DEC, NULL, 0, NULL, HFILL}},
    {&hf_sbc_max_bitpool, {"Maximum Bitpool", "btavdtp.sbc.maximum_bitpool", FT_UINT8, BASE_DEC, NULL, 0, NULL, HFILL}},
    BOOL8(hf_mpeg_layer1, "Layer I", "btavdtp.mpeg.layer1", 0x80),
    BOOL8(hf_mpeg_layer2, "Layer II", "btavdtp.mpeg.layer2", 0x40),
    BOOL8(hf_mpeg_layer3, "Layer III", "btavdtp.mpeg.layer3", 0x20),
    BOOL8(hf_mpeg_crc, "CRC Protection", "btavdtp.mpeg.crc", 0x10),
    BOOL8(hf_mpeg_mono, "Mono", "btavdtp.mpeg.channel_mode.mono", 0x08),
    BOOL8(hf_mpeg_dual, "Dual Channel", "btavdtp.mpeg.channel_mode.dual", 0x04),
    BOOL8(hf_mpeg_stereo, "Stereo", "btavdtp.mpeg.channel_mode.stereo", 0x02),
    BOOL8(hf_mpeg_joint, "Joint Stereo", "btavdtp.mpeg.channel_mode.joint_stereo", 0x01),
    BOOL8(hf_mpeg_mpf, "Media Payload Format 2", "btavdtp.mpeg.mpf", 0x40),
    BOOL8(hf_mpeg_16000, "16 kHz", "btavdtp.mpeg.frequency.16000", 0x20),
    BOOL8(hf_mpeg_22050, "22.05 kHz", "btavdtp.mpeg.frequency.22050", 0x10),
    BOOL8(hf_mpeg_24000, "24 kHz", "btavdtp.mpeg.frequency.24000", 0x08),
    BOOL8(hf_mpeg_32000, "32 kHz", "btavdtp.mpeg.frequency.32000", 0x04),
    BOOL8(hf_mpeg_44100, "44.1 kHz", "btavdtp.mpeg.frequency.44100", 0x02),
    BOOL8(hf_mpeg_48000, "48 kHz", "btavdtp.mpeg.frequency.48000", 0x01),
    {&hf_mpeg_vbr, {"VBR", "btavdtp.mpeg.vbr", FT_BOOLEAN, 16, NULL, 0x8000, NULL, HFILL}},
    {&hf_mpeg_bitrate_index,
     {"Bit Rate Indexes", "btavdtp.mpeg.bit_rate_index", FT_UINT16, BASE_HEX, NULL, 0x7FFF, NULL, HFILL}},
    BOOL8(hf_aac_mpeg2_lc, "MPEG-2 AAC LC", "btavdtp.aac.object.mpeg2_lc", 0x80),
    BOOL8(hf_aac_mpeg4_lc, "MPEG-4 AAC LC", "btavdtp.aac.object.mpeg4_lc", 0x40),
    BOOL8(hf_aac_mpeg4_ltp, "MPEG-4 AAC LTP", "btavdtp.aac.object.mpeg4_ltp", 0x20),
    BOOL8(hf_aac_mpeg4_scalable, "MPEG-4 AAC Scalable", "btavdtp.aac.object.mpeg4_scalable", 0x10),
    BOOL8(hf_aac_8000, "8 kHz", "btavdtp.aac.frequency.8000", 0x80),
    BOOL8(hf_aac_11025, "11.025 kHz", "btavdtp.aac.frequency.11025", 0x40),
    BOOL8(hf_aac_12000, "12 kHz", "btavdtp.aac.frequency.12000", 0x20),
    BOOL8(hf_aac_16000, "16 kHz", "btavdtp.aac.frequency.16000", 0x10),
    BOOL8(hf_aac_22050, "22.05 kHz", "btavdtp.aac.frequency.22050", 0x08),
    BOOL8(hf_aac_24000, "24 kHz", "btavdtp.aac.frequency.24000", 0x04),
    BOOL8(hf_aac_32000, "32 kHz", "btavdtp.aac.frequency.32000", 0x02),
    BOOL8(hf_aac_44100, "44.1 kHz", "btavdtp.aac.frequency.44100", 0x01),
    BOOL8(hf_aac_48000, "48 kHz", "btavdtp.aac.frequency.48000", 0x80),
    BOOL8(hf_aac_64000, "64 kHz", "btavdtp.aac.frequency.64000", 0x40),
    BOOL8(hf_aac_88200, "88.2 kHz", "btavdtp.aac.frequency.88200", 0x20),
    BOOL8(hf_aac_96000, "96 kHz", "btavdtp.aac.frequency.96000", 0x10),
    BOOL8(hf_aac_channels_1, "1 Channel", "btavdtp.aac.channels.1", 0x08),
    BOOL8(hf_aac_channels_2, "2 Channels", "btavdtp.aac.channels.2", 0x04),
    {&hf_aac_vbr, {"VBR", "btavdtp.aac.vbr", FT_BOOLEAN, 24, NULL, 0x800000, NULL, HFILL}},
    {&hf_aac_bitrate, {"Bit Rate", "btavdtp.aac.bit_rate", FT_UINT24, BASE_DEC, NULL, 0x7FFFFF, NULL, HFILL}},
    {&hf_vendor_id, {"Vendor ID", "btavdtp.vendor_id", FT_UINT32, BASE_HEX, NULL, 0, NULL, HFILL}},
    {&hf_vendor_codec_id, {"Vendor Codec ID", "btavdtp.vendor_codec_id", FT_UINT16, BASE_HEX, NULL, 0, NULL, HFILL}},
    {&hf_codec_value, {"Codec Value", "btavdtp.codec_value", FT_BYTES, BASE_NONE, NULL, 0, NULL, HFILL}},
    {&hf_delay, {"Delay", "btavdtp.delay", FT_UINT16, BASE_DEC, NULL, 0, "In units of 0.1 ms", HFILL}},
    {&hf_data, {"Data", "btavdtp.data", FT_BYTES, BASE_NONE, NULL, 0, NULL, HFILL}},
    {&hf_rtp_version, {"RTP Version", "btavdtp.rtp.version", FT_UINT8, BASE_DEC, NULL, 0xC0, NULL, HFILL}},
    BOOL8(hf_rtp_padding, "Padding", "btavdtp.rtp.padding", 0x20),
    BOOL8(hf_rtp_extension, "Extension", "btavdtp.rtp.extension", 0x10),
    {&hf_rtp_csrc_count, {"CSRC Count", "btavdtp.rtp.csrc_count", FT_UINT8, BASE_DEC, NULL, 0x0F, NULL, HFILL}},
    BOOL8(hf_rtp_marker, "Marker", "btavdtp.rtp.marker", 0x80),
    {&hf_rtp_payload_type, {"Payload Type", "btavdtp.rtp.payload_type", FT_UINT8, BASE_DEC, NULL, 0x7F, NULL, HFILL}},
    {&hf_rtp_sequence_number,
     {"Sequence Number", "btavdtp.rtp.sequence_number", FT_UINT16, BASE_DEC, NULL, 0, NULL, HFILL}},
    {&hf_rtp_timestamp, {"Timestamp", "btavdtp.rtp.timestamp", FT_UINT32, BASE_DEC, NULL, 0, NULL, HFILL}},
    {&hf_rtp_ssrc, {"SSRC", "btavdtp.rtp.ssrc", FT_UINT32, BASE_HEX, NULL, 0, "Synchronisation source", HFILL}},
    {&hf_rtp_csrc, {"CSRC", "btavdtp.rtp.csrc", FT_UINT32, BASE_HEX, NULL, 0, "Contributing source", HFILL}},
    {&hf_rtp_ext_profile,
     {"Extension Profile", "btavdtp.rtp.extension_profile", FT_UINT16, BASE_HEX, NULL, 0, NULL, HFILL}},
    {&hf_rtp_ext_length,
     {"Extension Length", "btavdtp.rtp.extension_length", FT_UINT16, BASE_DEC, NULL, 0, "In 32-bit words", HFILL}},
    {&hf_scms_t, {"SCMS-T Header", "btavdtp.scms_t", FT_UINT8, BASE_HEX, NULL, 0, NULL, HFILL}},
    BOOL8(hf_sbc_fragmented, "Fragmented", "btavdtp.sbc.fragmented", 0x80),
    BOOL8(hf_sbc_start, "Starting Packet", "btavdtp.sbc.start", 0x40),
    BOOL8(hf_sbc_last, "Last Packet", "btavdtp.sbc.last", 0x20),
    BOOL8(hf_sbc_rfa, "RFA", "btavdtp.sbc.rfa", 0x10),
    {&hf_sbc_frames, {"Number of Frames", "btavdtp.sbc.frames", FT_UINT8, BASE_DEC, NULL, 0x0F, NULL, HFILL}},
    {&hf_media_payload, {"Media Payload", "btavdtp.media_payload", FT_BYTES, BASE_NONE, NULL, 0, NULL, HFILL}},
};

static gint *ett[] = {&ett_btavdtp, &ett_header, &ett_seid, &ett_capability, &ett_codec, &ett_rtp, &ett_sbc_header};

/*
 * Layouts as rows: the field, its byte offset from the start of the
 * element, and its width; each field masks its own bits.
 */
typedef struct _field_row {
    int *hf;
    int offset;
    int width;
} field_row;

static void add_rows(proto_tree *t, tvbuff_t *tvb, int off, const field_row *rows, size_t n)
{
    for (size_t i = 0; i < n; i++)
        proto_tree_add_item(t, *rows[i].hf, tvb, off + rows[i].offset, rows[i].width, FALSE);
}

static const field_row sbc_rows[] = {
    {&hf_sbc_16000, 0, 1},       {&hf_sbc_32000, 0, 1},       {&hf_sbc_44100, 0, 1},    {&hf_sbc_48000, 0, 1},
    {&hf_sbc_mono, 0, 1},        {&hf_sbc_dual, 0, 1},        {&hf_sbc_stereo, 0, 1},   {&hf_sbc_joint, 0, 1},
    {&hf_sbc_block_4, 1, 1},     {&hf_sbc_block_8, 1, 1},     {&hf_sbc_block_12, 1, 1}, {&hf_sbc_block_16, 1, 1},
    {&hf_sbc_subbands_4, 1, 1},  {&hf_sbc_subbands_8, 1, 1},  {&hf_sbc_snr, 1, 1},      {&hf_sbc_loudness, 1, 1},
    {&hf_sbc_min_bitpool, 2, 1}, {&hf_sbc_max_bitpool, 3, 1},
};

static const field_row mpeg_rows[] = {
    {&hf_mpeg_layer1, 0, 1}, {&hf_mpeg_layer2, 0, 1}, {&hf_mpeg_layer3, 0, 1}, {&hf_mpeg_crc, 0, 1},
    {&hf_mpeg_mono, 0, 1},   {&hf_mpeg_dual, 0, 1},   {&hf_mpeg_stereo, 0, 1}, {&hf_mpeg_joint, 0, 1},
    {&hf_mpeg_mpf, 1, 1},    {&hf_mpeg_16000, 1, 1},  {&hf_mpeg_22050, 1, 1},  {&hf_mpeg_24000, 1, 1},
    {&hf_mpeg_32000, 1, 1},  {&hf_mpeg_44100, 1, 1},  {&hf_mpeg_48000, 1, 1},  {&hf_mpeg_vbr, 2, 2},
    {&hf_mpeg_bitrate_index, 2, 2},
};

static const field_row aac_rows[] = {
    {&hf_aac_mpeg2_lc, 0, 1},  {&hf_aac_mpeg4_lc, 0, 1},  {&hf_aac_mpeg4_ltp, 0, 1}, {&hf_aac_mpeg4_scalable, 0, 1},
    {&hf_aac_8000, 1, 1},      {&hf_aac_11025, 1, 1},     {&hf_aac_12000, 1, 1},     {&hf_aac_16000, 1, 1},
    {&hf_aac_22050, 1, 1},     {&hf_aac_24000, 1, 1},     {&hf_aac_32000, 1, 1},     {&hf_aac_44100, 1, 1},
    {&hf_aac_48000, 2, 1},     {&hf_aac_64000, 2, 1},     {&hf_aac_88200, 2, 1},     {&hf_aac_96000, 2, 1},
    {&hf_aac_channels_1, 2, 1}, {&hf_aac_channels_2, 2, 1}, {&hf_aac_vbr, 3, 3},     {&hf_aac_bitrate, 3, 3},
};

static const field_row rtp_rows[] = {
    {&hf_rtp_version, 0, 1},         {&hf_rtp_padding, 0, 1},       {&hf_rtp_extension, 0, 1},
    {&hf_rtp_csrc_count, 0, 1},      {&hf_rtp_marker, 1, 1},        {&hf_rtp_payload_type, 1, 1},
    {&hf_rtp_sequence_number, 2, 2}, {&hf_rtp_timestamp, 4, 4},     {&hf_rtp_ssrc, 8, 4},
};

static const field_row sbc_media_rows[] = {
    {&hf_sbc_fragmented, 0, 1}, {&hf_sbc_start, 0, 1}, {&hf_sbc_last, 0, 1},
    {&hf_sbc_rfa, 0, 1},        {&hf_sbc_frames, 0, 1},
};

/* Codec-specific information by codec type: its rows and its length. */
typedef struct _codec_layout {
    guint8 codec_type;
    const field_row *rows;
    size_t n_rows;
    int length;
} codec_layout;

static const codec_layout codec_layouts[] = {
    {BTAVDTP_CODEC_SBC, sbc_rows, array_length(sbc_rows), 4},
    {BTAVDTP_CODEC_MPEG12, mpeg_rows, array_length(mpeg_rows), 4},
    {BTAVDTP_CODEC_AAC, aac_rows, array_length(aac_rows), 6},
};

/* ---- state across frames ---- */

/* What the first pass learnt about a frame, kept with it. */
typedef struct _avdtp_frame_record {
    guint8 kind;          /* AVDTP_KIND_SIGNALLING or AVDTP_KIND_MEDIA */
    guint8 codec_type;    /* media: the stream's codec, 0xFE not known */
    guint8 scms_t;        /* media: the stream carries an SCMS-T header */
    guint8 signal_id;     /* end packet: the message's signal, from its start packet */
    guint8 message_type;
    guint8 *message;      /* end packet: the reassembled parameters */
    guint32 message_len;
} avdtp_frame_record;

enum { AVDTP_KIND_SIGNALLING = 1, AVDTP_KIND_MEDIA = 2 };
#define CODEC_NOT_KNOWN 0xFE

/* A signalling message being reassembled in one direction. */
typedef struct _avdtp_fragments {
    gboolean open;         /* a start packet was seen and the message not yet ended */
    bt_message_buffer msg; /* AVDTP_MAX_MESSAGE bytes at most */
    guint8 transaction;
    guint8 signal_id;
    guint8 message_type;
} avdtp_fragments;

/* One ACL connection: its signalling and media channels per direction (CIDs as the frames carry them). */
typedef struct _avdtp_connection {
    gboolean used;
    guint16 chandle;
    guint32 last_seen;
    guint16 signalling_cid[2];
    guint16 media_cid[2];
    guint8 codec_type;    /* of the last configuration, CODEC_NOT_KNOWN before one */
    guint8 scms_t;
    avdtp_fragments fragments[2];
} avdtp_connection;

static avdtp_connection connections[AVDTP_MAX_CONNECTIONS];
static guint32 connection_clock;

static void connection_clear(avdtp_connection *c)
{
    for (avdtp_fragments &f : c->fragments)
        bt_message_free(&f.msg);
    memset(c, 0, sizeof *c);
}

static void avdtp_init(void)
{
    for (avdtp_connection &c : connections)
        connection_clear(&c);
    connection_clock = 0;
}

/* The connection of `chandle`, made (in a free slot or the least recently seen one's) when new. */
static avdtp_connection *find_connection(guint16 chandle)
{
    avdtp_connection *oldest = &connections[0];
    for (avdtp_connection &c : connections) {
        if (c.used && c.chandle == chandle) {
            c.last_seen = ++connection_clock;
            return &c;
        }
        if (!c.used || (oldest->used && c.last_seen < oldest->last_seen))
            oldest = &c;
    }
    connection_clear(oldest);
    oldest->used = TRUE;
    oldest->chandle = chandle;
    oldest->codec_type = CODEC_NOT_KNOWN;
    oldest->last_seen = ++connection_clock;
    return oldest;
}

/*
 * Whether a frame on a channel not yet known looks like an RTP packet
 * rather than signalling: version 2 and no signal ID in the second byte.
 */
static gboolean looks_like_media(tvbuff_t *tvb)
{
    if (tvb_length_remaining(tvb, 0) < 12 || (tvb_get_guint8(tvb, 0) >> 6) != 2)
        return FALSE;
    guint8 sig = tvb_get_guint8(tvb, 1) & 0x3F;
    return sig == 0 || sig > SIG_DELAY_REPORT || (tvb_get_guint8(tvb, 1) & 0xC0) != 0;
}

/*
 * The pieces of a connection's state, for the frames a frame depends on:
 * the signalling and media channels of each direction, the stream's
 * configuration, and the message being reassembled in each direction.
 */
enum { STATE_SIGNALLING = 0, STATE_MEDIA = 2, STATE_CONFIGURATION = 4, STATE_FRAGMENTS = 5 };

static guint32 state_key(const avdtp_connection *c, int piece)
{
    return (guint32)c->chandle << 4 | (guint32)piece;
}

/* First pass: the channel's kind; the first channel of a connection on the PSM is signalling, the next media. */
static void learn_channel(packet_info *pinfo, tvbuff_t *tvb, avdtp_frame_record *rec, avdtp_connection *c, guint16 cid)
{
    int dir = pinfo->p2p_dir ? 1 : 0;
    p_state_used(proto_btavdtp, state_key(c, STATE_SIGNALLING + dir));
    p_state_used(proto_btavdtp, state_key(c, STATE_MEDIA + dir));
    if (c->signalling_cid[dir] == cid) {
        rec->kind = AVDTP_KIND_SIGNALLING;
    } else if (c->media_cid[dir] == cid) {
        rec->kind = AVDTP_KIND_MEDIA;
    } else if (c->signalling_cid[dir] == 0 && !looks_like_media(tvb)) {
        c->signalling_cid[dir] = cid;
        p_state_learnt(proto_btavdtp, state_key(c, STATE_SIGNALLING + dir));
        rec->kind = AVDTP_KIND_SIGNALLING;
    } else {
        c->media_cid[dir] = cid;
        p_state_learnt(proto_btavdtp, state_key(c, STATE_MEDIA + dir));
        rec->kind = AVDTP_KIND_MEDIA;
    }
    if (rec->kind == AVDTP_KIND_MEDIA) {
        p_state_used(proto_btavdtp, state_key(c, STATE_CONFIGURATION));
        rec->codec_type = c->codec_type;
        rec->scms_t = c->scms_t;
    }
}

/* ---- signalling parameters ---- */

/* Adds the SEID byte at `off` with field `hf`; gives back the SEID. */
static int add_seid(proto_tree *t, tvbuff_t *tvb, int off, int hf_seid)
{
    proto_tree_add_item(t, hf_seid, tvb, off, 1, FALSE);
    return tvb_get_guint8(tvb, off) >> 2;
}

/* What the capabilities said that the info column and the stream need. */
typedef struct _capability_summary {
    int codec_type;  /* -1 none */
    guint32 vendor_id;
    guint16 vendor_codec_id;
    gboolean scms_t;
} capability_summary;

/* The company of a vendor ID (a Bluetooth company identifier in 32 bits), or null. */
static const char *vendor_name(guint32 vendor_id)
{
    return vendor_id <= 0xFFFF ? bt_company_name((guint16)vendor_id) : NULL;
}

static void dissect_media_codec(proto_tree *t, tvbuff_t *tvb, int off, int len, capability_summary *sum)
{
    proto_tree_add_item(t, hf_codec_media_type, tvb, off, 1, FALSE);
    proto_tree_add_item(t, hf_media_codec_type, tvb, off + 1, 1, FALSE);
    guint8 codec = tvb_get_guint8(tvb, off + 1);
    sum->codec_type = codec;
    int info_off = off + 2, info_len = len - 2;

    if (codec == BTAVDTP_CODEC_VENDOR) {
        proto_item *vi = proto_tree_add_item(t, hf_vendor_id, tvb, info_off, 4, TRUE);
        proto_item *ci = proto_tree_add_item(t, hf_vendor_codec_id, tvb, info_off + 4, 2, TRUE);
        sum->vendor_id = tvb_get_letohl(tvb, info_off);
        sum->vendor_codec_id = tvb_get_letohs(tvb, info_off + 4);
        if (const char *company = vendor_name(sum->vendor_id))
            proto_item_append_text(vi, " (%s)", company);
        if (const char *family = btavdtp_vendor_codec_name(sum->vendor_id, sum->vendor_codec_id))
            proto_item_append_text(ci, " (%s)", family);
        if (info_len > 6)
            proto_tree_add_item(t, hf_codec_value, tvb, info_off + 6, info_len - 6, FALSE);
        return;
    }
    for (const codec_layout &l : codec_layouts) {
        if (l.codec_type == codec && info_len >= l.length) {
            add_rows(t, tvb, info_off, l.rows, l.n_rows);
            if (info_len > l.length)
                proto_tree_add_item(t, hf_data, tvb, info_off + l.length, info_len - l.length, FALSE);
            return;
        }
    }
    if (info_len > 0)
        proto_tree_add_item(t, hf_codec_value, tvb, info_off, info_len, FALSE);
}

/* Service capabilities from `off` to the end of the buffer: category, length, that many bytes, repeated. */
static void dissect_capabilities(proto_tree *t, tvbuff_t *tvb, int off, capability_summary *sum)
{
    while (tvb_length_remaining(tvb, off) > 0) {
        guint8 category = tvb_get_guint8(tvb, off);
        int len = tvb_get_guint8(tvb, off + 1);
        proto_item *ci = proto_tree_add_text(t, tvb, off, 2 + len, "Service Capability: %s",
                                             val_to_str(category, service_category_vals, "Unknown (0x%02x)"));
        proto_tree *ct = proto_item_add_subtree(ci, ett_capability);
        proto_tree_add_item(ct, hf_service_category, tvb, off, 1, FALSE);
        proto_tree_add_item(ct, hf_losc, tvb, off + 1, 1, FALSE);
        int v = off + 2;
        tvb_ensure_bytes(tvb, v, len);

        switch (category) {
        case 3: /* recovery */
            if (len >= 3) {
                proto_tree_add_item(ct, hf_recovery_type, tvb, v, 1, FALSE);
                proto_tree_add_item(ct, hf_mrws, tvb, v + 1, 1, FALSE);
                proto_tree_add_item(ct, hf_mnmp, tvb, v + 2, 1, FALSE);
            }
            break;
        case CAT_CONTENT_PROTECTION:
            if (len >= 2) {
                proto_tree_add_item(ct, hf_cp_type, tvb, v, 2, TRUE);
                guint16 cp = tvb_get_letohs(tvb, v);
                proto_item_append_text(ci, ", %s", val_to_str(cp, cp_type_vals, "type 0x%04x"));
                sum->scms_t = cp == CP_SCMS_T;
                if (len > 2)
                    proto_tree_add_item(ct, hf_data, tvb, v + 2, len - 2, FALSE);
            }
            break;
        case 5: /* header compression */
            if (len >= 1) {
                proto_tree_add_item(ct, hf_hc_backch, tvb, v, 1, FALSE);
                proto_tree_add_item(ct, hf_hc_media, tvb, v, 1, FALSE);
                proto_tree_add_item(ct, hf_hc_recovery, tvb, v, 1, FALSE);
            }
            break;
        case 6: /* multiplexing */
            if (len >= 1)
                proto_tree_add_item(ct, hf_mux_frag, tvb, v, 1, FALSE);
            if (len > 1)
                proto_tree_add_item(ct, hf_data, tvb, v + 1, len - 1, FALSE);
            break;
        case CAT_MEDIA_CODEC:
            if (len >= 2) {
                proto_tree *cdt = proto_item_add_subtree(ci, ett_codec);
                dissect_media_codec(cdt, tvb, v, len, sum);
                proto_item_append_text(ci, ", %s", btavdtp_codec_type_name(tvb_get_guint8(tvb, v + 1)));
            }
            break;
        default: /* media transport, reporting, delay reporting: no information; others shown as bytes */
            if (len > 0)
                proto_tree_add_item(ct, hf_data, tvb, v, len, FALSE);
            break;
        }
        off = v + len;
    }
}

/* Text appended to the info column, built only when the column is written. */
typedef struct _info_text {
    char buf[160];
    size_t len;
    gboolean on;
} info_text;

static void info_add(info_text *it, const char *fmt, ...) BTD_PRINTF(2, 3);
static void info_add(info_text *it, const char *fmt, ...)
{
    if (!it->on || it->len + 1 >= sizeof it->buf)
        return;
    va_list ap;
    va_start(ap, fmt);
    int n = g_vsnprintf(it->buf + it->len, sizeof it->buf - it->len, fmt, ap);
    va_end(ap);
    if (n > 0)
        it->len = it->len + (size_t)n < sizeof it->buf ? it->len + (size_t)n : sizeof it->buf - 1;
}

/* Appends what was gathered to the info column and starts again. */
static void info_flush(packet_info *pinfo, info_text *it)
{
    if (it->on && it->len) {
        col_append_str(pinfo->cinfo, COL_INFO, it->buf);
        it->len = 0;
        it->buf[0] = '\0';
    }
}

static void info_codec(info_text *it, const capability_summary *sum)
{
    if (sum->codec_type < 0)
        return;
    const char *family = sum->codec_type == BTAVDTP_CODEC_VENDOR
                             ? btavdtp_vendor_codec_name(sum->vendor_id, sum->vendor_codec_id)
                             : NULL;
    const char *company = sum->codec_type == BTAVDTP_CODEC_VENDOR ? vendor_name(sum->vendor_id) : NULL;
    if (family)
        info_add(it, ", %s", family);
    else if (company)
        info_add(it, ", %s codec 0x%04x", company, sum->vendor_codec_id);
    else if (sum->codec_type == BTAVDTP_CODEC_VENDOR)
        info_add(it, ", vendor 0x%08x codec 0x%04x", sum->vendor_id, sum->vendor_codec_id);
    else
        info_add(it, ", %s", btavdtp_codec_type_name((guint8)sum->codec_type));
}

/*
 * A signal's parameters from `off` to the end of `tvb`.  `c` (may be null)
 * takes the configuration of the stream on the first pass.
 */
static void dissect_parameters(packet_info *pinfo, proto_tree *t, tvbuff_t *tvb, int off, int signal, int msg,
                               avdtp_connection *c, info_text *it)
{
    capability_summary sum = {-1, 0, 0, FALSE};

    if (msg == MSG_GENERAL_REJECT)
        return;
    if (msg == MSG_REJECT) {
        /* Set Configuration and Reconfigure name the failing category, Start and Suspend the failing SEID */
        if (signal == SIG_SET_CONFIGURATION || signal == SIG_RECONFIGURE) {
            proto_tree_add_item(t, hf_service_category, tvb, off, 1, FALSE);
            off++;
        } else if (signal == SIG_START || signal == SIG_SUSPEND) {
            info_add(it, ", ACP SEID %d", add_seid(t, tvb, off, hf_acp_seid));
            off++;
        }
        if (tvb_length_remaining(tvb, off) > 0 || signal != SIG_ABORT) {
            proto_tree_add_item(t, hf_error_code, tvb, off, 1, FALSE);
            info_add(it, ", %s", val_to_str(tvb_get_guint8(tvb, off), error_code_vals, "error 0x%02x"));
        }
        return;
    }

    if (msg == MSG_ACCEPT) {
        switch (signal) {
        case SIG_DISCOVER:
            info_add(it, ", SEIDs");
            while (tvb_length_remaining(tvb, off) > 0) {
                int seid = tvb_get_guint8(tvb, off) >> 2;
                guint8 b1 = tvb_get_guint8(tvb, off + 1);
                proto_item *si = proto_tree_add_text(t, tvb, off, 2, "SEP: SEID %d, %s %s%s", seid,
                                                     val_to_str(b1 >> 4, media_type_vals, "media 0x%x"),
                                                     (b1 & 0x08) ? "Sink" : "Source",
                                                     (tvb_get_guint8(tvb, off) & 0x02) ? ", in use" : "");
                proto_tree *st = proto_item_add_subtree(si, ett_seid);
                proto_tree_add_item(st, hf_acp_seid, tvb, off, 1, FALSE);
                proto_tree_add_item(st, hf_in_use, tvb, off, 1, FALSE);
                proto_tree_add_item(st, hf_media_type, tvb, off + 1, 1, FALSE);
                proto_tree_add_item(st, hf_tsep, tvb, off + 1, 1, FALSE);
                info_add(it, " %d", seid);
                off += 2;
            }
            return;
        case SIG_GET_CAPABILITIES:
        case SIG_GET_ALL_CAPABILITIES:
        case SIG_GET_CONFIGURATION:
            dissect_capabilities(t, tvb, off, &sum);
            info_codec(it, &sum);
            return;
        case SIG_SECURITY_CONTROL:
            if (tvb_length_remaining(tvb, off) > 0)
                proto_tree_add_item(t, hf_data, tvb, off, -1, FALSE);
            return;
        default: /* the other accepts carry nothing */
            if (tvb_length_remaining(tvb, off) > 0)
                proto_tree_add_item(t, hf_data, tvb, off, -1, FALSE);
            return;
        }
    }

    /* commands */
    switch (signal) {
    case SIG_DISCOVER:
        break;
    case SIG_SET_CONFIGURATION:
        info_add(it, ", ACP SEID %d", add_seid(t, tvb, off, hf_acp_seid));
        info_add(it, ", INT SEID %d", add_seid(t, tvb, off + 1, hf_int_seid));
        dissect_capabilities(t, tvb, off + 2, &sum);
        info_codec(it, &sum);
        break;
    case SIG_RECONFIGURE:
        info_add(it, ", ACP SEID %d", add_seid(t, tvb, off, hf_acp_seid));
        dissect_capabilities(t, tvb, off + 1, &sum);
        info_codec(it, &sum);
        break;
    case SIG_START:
    case SIG_SUSPEND:
        info_add(it, ", ACP SEID");
        while (tvb_length_remaining(tvb, off) > 0) {
            info_add(it, " %d", add_seid(t, tvb, off, hf_acp_seid));
            off++;
        }
        break;
    case SIG_SECURITY_CONTROL:
        info_add(it, ", ACP SEID %d", add_seid(t, tvb, off, hf_acp_seid));
        if (tvb_length_remaining(tvb, off + 1) > 0)
            proto_tree_add_item(t, hf_data, tvb, off + 1, -1, FALSE);
        break;
    case SIG_DELAY_REPORT:
        info_add(it, ", ACP SEID %d", add_seid(t, tvb, off, hf_acp_seid));
        proto_tree_add_item(t, hf_delay, tvb, off + 1, 2, FALSE);
        info_add(it, ", delay %u.%u ms", tvb_get_ntohs(tvb, off + 1) / 10, tvb_get_ntohs(tvb, off + 1) % 10);
        break;
    default: /* Get (All) Capabilities, Get Configuration, Open, Close, Abort: the ACP SEID */
        if (signal >= SIG_DISCOVER && signal <= SIG_DELAY_REPORT)
            info_add(it, ", ACP SEID %d", add_seid(t, tvb, off, hf_acp_seid));
        else if (tvb_length_remaining(tvb, off) > 0)
            proto_tree_add_item(t, hf_data, tvb, off, -1, FALSE);
        break;
    }

    /* the stream's codec, for its media packets */
    if (c && !pinfo->fd->flags.visited && (signal == SIG_SET_CONFIGURATION || signal == SIG_RECONFIGURE) &&
        sum.codec_type >= 0) {
        p_state_learnt(proto_btavdtp, state_key(c, STATE_CONFIGURATION));
        c->codec_type = (guint8)sum.codec_type;
        c->scms_t = sum.scms_t ? 1 : 0;
    }
}

/* ---- signalling ---- */

/*
 * First pass: a start, continue or end packet joins the message open in its
 * direction; the end packet takes the reassembled parameters.
 */
static void learn_fragment(packet_info *pinfo, tvbuff_t *tvb, avdtp_connection *c, int pkt, int off,
                           avdtp_frame_record *rec)
{
    avdtp_fragments *f = &c->fragments[pinfo->p2p_dir ? 1 : 0];
    guint8 hdr = tvb_get_guint8(tvb, 0);
    guint32 key = state_key(c, STATE_FRAGMENTS + (pinfo->p2p_dir ? 1 : 0));
    if (pkt != PKT_START)
        p_state_used(proto_btavdtp, key);
    if (pkt != PKT_END)
        p_state_learnt(proto_btavdtp, key);
    if (pkt == PKT_START) {
        bt_message_free(&f->msg);
        f->open = TRUE;
        f->transaction = hdr >> 4;
        f->message_type = hdr & 0x03;
        f->signal_id = tvb_get_guint8(tvb, 2) & 0x3F;
    } else if (!f->open || f->transaction != hdr >> 4) {
        return; /* a packet of a message whose start was not seen */
    }
    if (!bt_message_append(&f->msg, tvb, off, tvb_length_remaining(tvb, off), AVDTP_MAX_MESSAGE)) {
        f->open = FALSE; /* too long to reassemble */
        return;
    }
    if (pkt == PKT_END) {
        rec->signal_id = f->signal_id;
        rec->message_type = f->message_type;
        rec->message_len = f->msg.len;
        rec->message = bt_message_to_frame(&f->msg, pinfo->fd);
        bt_message_free(&f->msg);
        f->open = FALSE;
    }
}

static void dissect_signalling(tvbuff_t *tvb, packet_info *pinfo, proto_tree *t, proto_item *ti,
                               avdtp_connection *c, avdtp_frame_record *rec, info_text *it)
{
    guint8 hdr = tvb_get_guint8(tvb, 0);
    int pkt = (hdr >> 2) & 0x03;
    int msg = hdr & 0x03;

    proto_tree_add_item(t, hf_transaction, tvb, 0, 1, FALSE);
    proto_tree_add_item(t, hf_packet_type, tvb, 0, 1, FALSE);
    proto_tree_add_item(t, hf_message_type, tvb, 0, 1, FALSE);

    int off = 1;
    int signal = -1;
    if (pkt == PKT_START) {
        proto_tree_add_item(t, hf_nosp, tvb, 1, 1, FALSE);
        off = 2;
    }
    if (pkt == PKT_SINGLE || pkt == PKT_START) {
        proto_tree_add_item(t, hf_rfa, tvb, off, 1, FALSE);
        proto_tree_add_item(t, hf_signal_id, tvb, off, 1, FALSE);
        signal = tvb_get_guint8(tvb, off) & 0x3F;
        off++;
    }

    if (c && pkt != PKT_SINGLE && !pinfo->fd->flags.visited)
        learn_fragment(pinfo, tvb, c, pkt, off, rec);

    if (pkt == PKT_END && rec->message) {
        signal = rec->signal_id;
        msg = rec->message_type;
    }

    const char *signal_name = signal < 0 ? "Signalling" : val_to_str((guint32)signal, signal_id_vals, "Unknown signal");
    info_add(it, "%s %s", signal_name, val_to_str((guint32)msg, message_type_vals, "?"));
    proto_item_append_text(ti, ": %s %s", signal_name, val_to_str((guint32)msg, message_type_vals, "?"));
    info_flush(pinfo, it);

    if (pkt == PKT_SINGLE) {
        dissect_parameters(pinfo, t, tvb, off, signal, msg, c, it);
    } else if (pkt == PKT_END && rec->message) {
        proto_tree_add_item(t, hf_data, tvb, off, -1, FALSE);
        tvbuff_t *whole = tvb_new_real_data(rec->message, rec->message_len, (gint)rec->message_len);
        tvb_set_child_real_data_tvbuff(tvb, whole);
        add_new_data_source(pinfo, whole, "Reassembled AVDTP");
        proto_item *ri = proto_tree_add_text(t, whole, 0, -1, "Reassembled message: %u bytes", rec->message_len);
        proto_tree *rt = proto_item_add_subtree(ri, ett_header);
        proto_tree_add_uint(rt, hf_signal_id, whole, 0, 0, (guint32)signal);
        dissect_parameters(pinfo, rt, whole, 0, signal, msg, c, it);
        info_add(it, " (reassembled)");
    } else {
        if (tvb_length_remaining(tvb, off) > 0)
            proto_tree_add_item(t, hf_data, tvb, off, -1, FALSE);
        info_add(it, " (%s packet)", val_to_str((guint32)pkt, packet_type_vals, "?"));
    }
}

/* ---- media ---- */

static void dissect_media(tvbuff_t *tvb, proto_tree *t, proto_item *ti, const avdtp_frame_record *rec, info_text *it)
{
    guint8 b0 = tvb_get_guint8(tvb, 0);
    proto_item *ri = proto_tree_add_text(t, tvb, 0, 12, "RTP Header");
    proto_tree *rt = proto_item_add_subtree(ri, ett_rtp);
    add_rows(rt, tvb, 0, rtp_rows, array_length(rtp_rows));
    guint16 seq = tvb_get_ntohs(tvb, 2);

    int off = 12;
    for (int i = 0; i < (b0 & 0x0F); i++, off += 4)
        proto_tree_add_item(rt, hf_rtp_csrc, tvb, off, 4, FALSE);
    if (b0 & 0x10) {
        proto_tree_add_item(rt, hf_rtp_ext_profile, tvb, off, 2, FALSE);
        proto_tree_add_item(rt, hf_rtp_ext_length, tvb, off + 2, 2, FALSE);
        int words = tvb_get_ntohs(tvb, off + 2);
        tvb_ensure_bytes(tvb, off + 4, 4 * words);
        off += 4 + 4 * words;
    }
    proto_item_set_len(ri, off);

    /* the padding's last byte counts the padding bytes */
    int end = tvb_length_remaining(tvb, 0);
    if (b0 & 0x20) {
        int pad = tvb_get_guint8(tvb, end - 1);
        end = pad <= end - off ? end - pad : off;
    }

    info_add(it, "Media: seq %u", seq);
    proto_item_append_text(ti, ": Media, seq %u", seq);

    if (rec->scms_t && off < end) {
        proto_tree_add_item(t, hf_scms_t, tvb, off, 1, FALSE);
        off++;
    }
    if (rec->codec_type == BTAVDTP_CODEC_SBC && off < end) {
        proto_item *si = proto_tree_add_text(t, tvb, off, 1, "SBC Media Payload Header");
        proto_tree *st = proto_item_add_subtree(si, ett_sbc_header);
        add_rows(st, tvb, off, sbc_media_rows, array_length(sbc_media_rows));
        guint8 h = tvb_get_guint8(tvb, off);
        info_add(it, ", %d SBC frame%s%s", h & 0x0F, (h & 0x0F) == 1 ? "" : "s", (h & 0x80) ? " (fragment)" : "");
        off++;
    } else if (rec->codec_type != CODEC_NOT_KNOWN && rec->codec_type != BTAVDTP_CODEC_SBC) {
        info_add(it, ", %s", btavdtp_codec_type_name(rec->codec_type));
    }
    if (off < end)
        proto_tree_add_item(t, hf_media_payload, tvb, off, end - off, FALSE);
}

/* ---- the frame ---- */

static void dissect_btavdtp(tvbuff_t *tvb, packet_info *pinfo, proto_tree *tree)
{
    avdtp_frame_record *rec = (avdtp_frame_record *)p_get_proto_data(pinfo->fd, proto_btavdtp);
    if (rec == NULL)
        rec = (avdtp_frame_record *)p_alloc_proto_data(pinfo->fd, proto_btavdtp, sizeof(avdtp_frame_record));

    const btl2cap_channel_info *ch = btl2cap_current_channel();
    avdtp_connection *c = NULL;
    if (!pinfo->fd->flags.visited) {
        c = find_connection(ch ? ch->chandle : 0xFFFF);
        learn_channel(pinfo, tvb, rec, c, ch ? ch->cid : 0);
    }

    if (check_col(pinfo->cinfo, COL_PROTOCOL))
        col_set_str(pinfo->cinfo, COL_PROTOCOL, "AVDTP");

    proto_item *ti = proto_tree_add_item(tree, proto_btavdtp, tvb, 0, -1, FALSE);
    proto_tree *t = proto_item_add_subtree(ti, ett_btavdtp);

    info_text it;
    it.len = 0;
    it.buf[0] = '\0';
    it.on = check_col(pinfo->cinfo, COL_INFO);
    if (it.on) {
        col_clear(pinfo->cinfo, COL_INFO);
        bt_info_direction(pinfo);
    }

    if (rec->kind == AVDTP_KIND_MEDIA)
        dissect_media(tvb, t, ti, rec, &it);
    else
        dissect_signalling(tvb, pinfo, t, ti, c, rec, &it);

    info_flush(pinfo, &it);
}

/* ---- registration and hand-off ---- */

void proto_register_btavdtp(void)
{
    proto_btavdtp = proto_register_protocol("Bluetooth AVDTP Protocol", "AVDTP", "btavdtp");
    register_dissector("btavdtp", dissect_btavdtp, proto_btavdtp);
    proto_register_field_array(proto_btavdtp, hf, array_length(hf));
    proto_register_subtree_array(ett, array_length(ett));
    register_init_routine(avdtp_init);
}

void proto_reg_handoff_btavdtp(void)
{
    dissector_add("btl2cap.psm", BTAVDTP_PSM, find_dissector("btavdtp"));
}
