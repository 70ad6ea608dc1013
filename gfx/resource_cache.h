// ResourceCache: the shared machinery of BitmapCache and SpriteDefCache.
// Objects loaded from files are kept under their name and load flags and
// counted by reference; objects made in code are kept unnamed. With
// keep-unreferenced set, a named object whose count falls to 0 stays until
// the next Purge (unless its name begins with '@'), so screens that come back
// find their pictures loaded. Purge may run from inside an allocation (the
// out-of-memory handler), so it and every destructor it reaches allocate
// nothing, and no operation keeps an index across an allocation.
#pragma once

#include <cstdint>

#include "engine/critical_error.h"
#include "engine/heap.h"
#include "engine/ptr_array.h"
#include "engine/string_util.h"

class FileSystem;

struct CacheKey : HeapObject {
  char* name = nullptr;  // owned copy; null for objects made in code
  uint32_t flags = 0;    // load flags the object was read with
  int32_t refCount = 0;
  CacheKey(char* ownedName, uint32_t loadFlags, int32_t count)
      : name(ownedName), flags(loadFlags), refCount(count) {}
  ~CacheKey() { MemFree(name); }
};

// Cached names: the first byte compares exactly (a cheap test before the
// whole name), the rest without regard to ASCII case.
inline bool CacheNamesMatch(const char* a, const char* b) { return a[0] == b[0] && EqualNoCase(a, b); }

// Derived supplies T* LoadObject(const char* name, uint32_t flags), null when
// the file is missing or does not decode; T supplies T* Clone() const.
template <class Derived, class T>
class ResourceCache : public HeapObject {
 public:
  explicit ResourceCache(FileSystem* fileSystem) : fileSystem_(fileSystem) {}
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;
  ~ResourceCache() { Clear(); }

  // The cached object with one more reference, else loaded from the file.
  // A file that is missing or does not decode gives null, or when mandatory
  // the fatal "Failed to open file" message.
  T* Get(const char* name, uint32_t flags, bool mandatory) {
    if (name == nullptr) return nullptr;
    const int i = Find(name, flags);
    if (i >= 0) {
      ++entries_.At(i)->refCount;
      return objects_.At(i);
    }
    T* object = static_cast<Derived*>(this)->LoadObject(name, flags);
    if (object == nullptr) {
      if (mandatory) FailedToOpenFile(name);
      return nullptr;
    }
    Append(object, DupString(name), flags);
    return object;
  }

  // Drops one reference. An object the cache does not hold is deleted at
  // once; a null object is ignored.
  void Release(T* object) {
    if (object == nullptr) return;
    const int i = IndexOf(object);
    if (i < 0) {
      delete object;
      return;
    }
    CacheKey* key = entries_.At(i);
    if (key->refCount <= 0) return;  // released once too often: left to Purge
    if (--key->refCount > 0) return;
    if (key->name != nullptr && keepUnreferenced_ && key->name[0] != '@') return;
    RemoveAt(i);
  }

  void AddRef(T* object) {
    const int i = IndexOf(object);
    if (i >= 0) ++entries_.At(i)->refCount;
  }

  // Registers an object made in code with one reference (the caller's).
  void AddUnnamed(T* object) {
    if (object == nullptr) return;
    if (IndexOf(object) >= 0) {
      AddRef(object);
      return;
    }
    Append(object, nullptr, 0);
  }

  // Before a user paints on its object: the entry loses its name (later Gets
  // load a fresh copy); a sole user keeps the object, otherwise it gets a
  // copy registered unnamed with one reference, so every release path and
  // AddRef work on it like on any cached object.
  T* MakeUnique(T* object) {
    const int i = IndexOf(object);
    if (i < 0) return object;
    CacheKey* key = entries_.At(i);
    MemFree(key->name);
    key->name = nullptr;
    if (key->refCount <= 1) return object;
    --key->refCount;  // before the copy allocates: a purge must not take it
    T* copy = object->Clone();
    Append(copy, nullptr, 0);
    return copy;
  }

  // Index of the first named entry matching name and flags, or -1.
  int Find(const char* name, uint32_t flags) const {
    for (int i = 0; i < entries_.Count(); ++i) {
      const CacheKey* key = entries_.At(i);
      if (key->name != nullptr && key->flags == flags && CacheNamesMatch(key->name, name)) return i;
    }
    return -1;
  }

  // Replaces the name of the entry holding object; nothing when not held.
  void Rename(T* object, const char* name) {
    char* copy = DupString(name);
    const int i = IndexOf(object);
    if (i < 0) {
      MemFree(copy);
      return;
    }
    MemFree(entries_.At(i)->name);
    entries_.At(i)->name = copy;
  }

  // Deletes every object no one references. Allocates nothing.
  void Purge() {
    for (int i = 0; i < entries_.Count();) {
      if (entries_.At(i)->refCount == 0) {
        RemoveAt(i);
      } else {
        ++i;
      }
    }
  }

  // Deletes every object whatever its count (shutdown).
  void Clear() {
    while (entries_.Count() > 0) RemoveAt(entries_.Count() - 1);
  }

  void SetKeepUnreferenced(bool keep) { keepUnreferenced_ = keep ? 1 : 0; }
  bool KeepUnreferenced() const { return keepUnreferenced_ != 0; }
  FileSystem* fileSystem() const { return fileSystem_; }

  int Count() const { return entries_.Count(); }
  T* ObjectAt(int i) const { return objects_.At(i); }
  const CacheKey* KeyAt(int i) const { return entries_.At(i); }
  // Count of a held object, or -1 when the cache does not hold it.
  int RefCount(const T* object) const {
    const int i = IndexOf(object);
    return i < 0 ? -1 : entries_.At(i)->refCount;
  }

 private:
  int IndexOf(const T* object) const {
    for (int i = 0; i < objects_.Count(); ++i) {
      if (objects_.At(i) == object) return i;
    }
    return -1;
  }

  // The key is made first and the object added before its entry: a purge
  // run by the growth of either array then sees matching entries only.
  void Append(T* object, char* ownedName, uint32_t flags) {
    CacheKey* key = new CacheKey(ownedName, flags, 1);
    objects_.Add(object);
    entries_.Add(key);
  }

  // Takes entry i out of both arrays before the object's destructor runs,
  // so that the destructor sees a consistent cache.
  void RemoveAt(int i) {
    T* object = objects_.At(i);
    CacheKey* key = entries_.At(i);
    objects_.Set(i, nullptr);
    entries_.Set(i, nullptr);
    objects_.RemoveAt(i);
    entries_.RemoveAt(i);
    delete key;
    delete object;
  }

  FileSystem* fileSystem_;
  PtrArray<T> objects_;
  PtrArray<CacheKey> entries_;
  uint32_t keepUnreferenced_ = 0;
};
