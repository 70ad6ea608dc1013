/*
 * Connects the kit's song operations to the replayer: calls pass through to it, and after each mix
 * the order it reached is reported back to the base class.
 */
#include "sound/xm_song.h"

#include "engine/heap.h"

// Members initialize in declaration order, so module_ and channels_ are set before player_ takes
// their addresses.
XmSong::XmSong(const XmModule& module)
    : SoundSong(kTypeXm, int(module.length)),
      module_(module),
      channels_(static_cast<XmChannel*>(MemCalloc(module.channels, sizeof(XmChannel)))),
      player_(&module_, channels_) {
  player_.Rewind();
}

XmSong::~XmSong() {
  MemFree(channels_);
  FreeXmModule(&module_);
}

void XmSong::Mix(int32_t* sum, uint32_t count) {
  player_.Mix(sum, count, MasterVolume());
  SetCurrentOrder(player_.Order());
}

void XmSong::Rewind() {
  SoundSong::Rewind();
  player_.Rewind();
}

void XmSong::JumpToOrder(int order) {
  SoundSong::JumpToOrder(order);
  player_.JumpToOrder(order);
}

void XmSong::Silence() { player_.Silence(); }
