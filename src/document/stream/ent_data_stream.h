// Helpers of the entity record frame shared with the entity classes: the edge-id block of
// curve records and the room left in a stream.
#pragma once

#include <cstdint>

class DocumentStream;

// The edge-id block: a length-prefixed block of version 1 holding the groups "CURVE" and
// "Edge Id" around the 32-bit id. The write answers 101; the read answers 101, or 100 for a
// block of another version (which is stepped over).
int16_t WriteEdgeIdBlock(DocumentStream* s, uint8_t type, int32_t edgeId);
int16_t ReadEdgeIdBlock(DocumentStream* s, uint8_t type, int32_t* edgeId);
// Bytes between the stream's position and its end; INT64_MAX when the file cannot tell.
int64_t StreamBytesLeft(DocumentStream* s);
// Bytes between the stream's position and `end`, a position the record declared (-1 when it
// declared none), never more than the stream still holds: a count read from a record is
// checked against this before anything is allocated for it, whatever length the record claims.
int64_t StreamBytesLeftBefore(DocumentStream* s, int64_t end);
