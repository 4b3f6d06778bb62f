#pragma once

#include "SimModel.h"
#include "SimState.h"

#include <QByteArray>

// The logger's side of the command table: one frame in, one reply out, state changed.
namespace SimProtocol {

// `frame` is the received frame without its CR ("00 ", "21 000103E8"). The reply ends with
// CR; "ERR\r" for an unknown code or a bad parameter, which then changes nothing.
// The block faults of `faults` shape "21" replies.
QByteArray Answer(SimModel model, SimState& state, const QByteArray& frame,
                  const SimFaults& faults = {});

// Turns the leading digit of record `record` in `reply`, the answer to the block read
// `frame`, into one of F, E, D, C, B, A, chosen by `variant`: a count beyond every model's
// sensor. False, and the reply unchanged, when the reply does not carry that record.
bool CorruptRecord(QByteArray& reply, const QByteArray& frame, int record, int variant);

// Hex byte and hex word as the logger writes them: capital digits, zero-padded.
QByteArray HexByte(int value);
QByteArray HexWord(int value);

} // namespace SimProtocol
