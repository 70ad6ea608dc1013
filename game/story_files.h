// The names of the story's files in the story folder, shared by the
// module's loaders and the host's writers: the package "story.rpg" and,
// beside it, bucket files of people, monsters and item groups and one
// trigger file per level. Whether a kind is split is decided by whether its
// bucket 00 opens. Header only, with no engine includes.
//
// Each split file is the magic, an i32 count, then that many records.
#pragma once

#include <cstdint>

// A person or monster with UID u lives in bucket u mod 15, unsigned.
constexpr uint32_t kStoryBuckets = 15;
constexpr int StoryBucketOf(uint32_t uid) { return int(uid % kStoryBuckets); }

constexpr const char* kStoryPackageName = "story.rpg";
constexpr const char* kStoryPackageFormat = "%s\\story.rpg";  // folder

// The probes of the split flags: NPCs (and triggers), monsters, items.
constexpr const char* kNpcProbeFormat = "%s\\00.npc";  // folder
constexpr const char* kMonsterProbeFormat = "%s\\00.mon";
constexpr const char* kItemProbeFormat = "%s\\00.itm";

constexpr const char* kNpcBucketFormat = "%s/%02d.npc";  // folder, bucket
constexpr const char* kMonsterBucketFormat = "%s/%02d.mon";
constexpr const char* kItemBucketFormat = "%s/%02d.itm";
constexpr const char* kTriggerFileFormat = "%s/%08x.trg";  // folder, level UID
