// Synthesized module instruments. Pitched ones are tuned so that a note name
// sounds at concert pitch (C-4 = middle C); drums play at their own rate on
// C-4. Envelope times depend on the song tempo, hence the `bpm` argument.
#pragma once

#include "audio_xm_format.h"

namespace ag::music {

xm::Instrument SquareLead(int bpm);  // hollow square with a slow chorus, for tunes
xm::Instrument SawLead(int bpm);     // bright detuned saw, for the battle tune
xm::Instrument Brass(int bpm);       // saw that opens up after the attack, like a horn section
xm::Instrument Bass(int bpm);        // plucked, rounded bass
xm::Instrument Pad(int bpm);         // three detuned saws, soft, slow to rise
xm::Instrument Strings(int bpm);     // slower, brighter ensemble with vibrato
xm::Instrument Flute(int bpm);       // near-sine tone with a breathy start
xm::Instrument Glockenspiel(int bpm);
xm::Instrument Timpani(int bpm);
xm::Instrument Kick(int bpm);
xm::Instrument Snare(int bpm);
xm::Instrument HiHat(int bpm);
xm::Instrument Crash(int bpm);
xm::Instrument Tom(int bpm);  // pitched by the note played

}  // namespace ag::music
