// The JSON document model: every configuration, save document, table row and server message of the game
// is held as a tree of tokens. A missing member reads as a JNone placeholder (never a null handle), and every
// token answers the strict (As...), nullable (Get...) and defaulted (Opt...) reads.
// Tokens live behind reference-counted handles (JTokenPtr, JObjectPtr, ...); the count is not atomic because
// all game code runs on the one main thread.
#pragma once

#include <any>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "data/json/JsonPool.h"

namespace KaloPlugin::Data::Json {

// Token kinds; the numbers are part of the model.
enum class JType : uint8_t { None = 0, Null = 1, Bool = 2, Number = 3, String = 4, Object = 5, Array = 6 };

// "None", "Null", "Bool", "Number", "String", "Object", "Array".
std::string_view JTypeName(JType type);

// The concrete class of a token (finer than JType: the four number kinds are told apart).
enum class JKind : uint8_t { None, Null, Bool, Int, Long, Float, Double, String, Object, Array };

class JToken;
class JCollection;
class JObject;
class JArray;
class JValue;
class JBool;
class JInt;
class JLong;
class JFloat;
class JDouble;
class JString;
class JNull;
class JNone;
class JParser;

// Shared handle to a token. Copying shares the token; the token dies with its last handle.
// Upcasts are implicit; `Cast<U>()` is the checked downcast (null handle when the token is not a U).
template <class T>
class JPtr {
  public:
    using element_type = T;

    JPtr() noexcept = default;
    JPtr(std::nullptr_t) noexcept {}
    // Shares an existing token (for instance `this` inside a token's method).
    explicit JPtr(T* raw) noexcept;
    JPtr(const JPtr& other) noexcept;
    JPtr(JPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> JPtr(const JPtr<U>& other)
    noexcept;
    template <class U>
    requires std::is_convertible_v<U*, T*> JPtr(JPtr<U>&& other)
    noexcept : p_(other.Detach()) {}
    ~JPtr();

    JPtr& operator=(const JPtr& other) & noexcept;
    JPtr& operator=(JPtr&& other) & noexcept;
    JPtr& operator=(std::nullptr_t) & noexcept;

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void reset() noexcept { *this = nullptr; }
    void Swap(JPtr& other) noexcept { std::swap(p_, other.p_); }

    // Checked downcast: the same token as a U, or a null handle when it is not one.
    template <class U>
    JPtr<U> Cast() const noexcept;

    // Member and element look-up through the handle: `obj["x"]`, `arr[2]`, `obj["a"]["b"]`.
    JPtr<JToken> operator[](std::string_view name) const;
    JPtr<JToken> operator[](const char* name) const;
    JPtr<JToken> operator[](const std::string& name) const;
    JPtr<JToken> operator[](int index) const;

    // Range-for over a collection handle: `for (const JTokenPtr& item : arr)`.
    auto begin() const requires requires(const T& t) { t.begin(); }
    { return p_->begin(); }
    auto end() const requires requires(const T& t) { t.end(); }
    { return p_->end(); }

    // Gives up ownership without releasing (internal use by the converting move).
    T* Detach() noexcept { return std::exchange(p_, nullptr); }

  private:
    T* p_ = nullptr;
};

using JTokenPtr = JPtr<JToken>;
using JCollectionPtr = JPtr<JCollection>;
using JObjectPtr = JPtr<JObject>;
using JArrayPtr = JPtr<JArray>;
using JValuePtr = JPtr<JValue>;
using JBoolPtr = JPtr<JBool>;
using JIntPtr = JPtr<JInt>;
using JLongPtr = JPtr<JLong>;
using JFloatPtr = JPtr<JFloat>;
using JDoublePtr = JPtr<JDouble>;
using JStringPtr = JPtr<JString>;
using JNullPtr = JPtr<JNull>;
using JNonePtr = JPtr<JNone>;

// Handle equality: the same token (or both null) is equal; a null handle never equals a token; otherwise
// the left token's Equals decides. So `obj["missing"] != nullptr` is true: test IsNone()/IsValid() instead.
template <class A, class B>
bool operator==(const JPtr<A>& a, const JPtr<B>& b);
template <class A>
bool operator==(const JPtr<A>& a, std::nullptr_t) noexcept {
    return !a;
}

// Hash functor following Equals (a JInt hashes to its value); usable in unordered containers.
struct JTokenHash {
    size_t operator()(const JToken* token) const;
    template <class T>
    size_t operator()(const JPtr<T>& token) const {
        return (*this)(static_cast<const JToken*>(token.get()));
    }
};

// A token's payload as a plain value; std::monostate stands for a JString holding null.
using JPlain = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

// The model's application error; the parser raises it for malformed text.
class JsonException : public std::runtime_error {
  public:
    explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

// An operation the token's class does not support, or a value Create cannot convert.
class JInvalidTypeException : public JsonException {
  public:
    // "Try to do {method}() on {Type} token! (name="{Name}")"
    JInvalidTypeException(const JToken& token, std::string_view method);
    // "Can not cast from {valueType} to {targetType}!"
    JInvalidTypeException(std::string_view valueType, std::string_view targetType);
};

// An array index outside 0..Count-1: "Index {i} out of array range! (count={n},name="{Name}")".
class JIndexOutOfRangeException : public JsonException {
  public:
    JIndexOutOfRangeException(const JArray& array, int64_t index);
};

// Objects that serialise themselves as a JSON object (configuration and request objects).
class IToJson {
  public:
    virtual ~IToJson() = default;
    virtual JObjectPtr ToJson() const = 0;
};

// Any plain value a token can be built from; the argument type of Add, Set and Insert.
// bool → JBool, int → JInt, int64 → JLong, float → JFloat, double → JDouble, text → JString,
// a null const char* or nullptr or a null handle → JNull, a token → that token, std::optional → its value or
// JNull.
class JArg {
  public:
    JArg(std::nullptr_t);
    template <class B>
    requires std::is_same_v<B, bool> JArg(B value) : JArg(BoolTag{}, value) {}
    JArg(int value);
    JArg(long value);
    JArg(long long value);
    JArg(unsigned int value);  // widened to JLong so no value is lost
    JArg(float value);
    JArg(double value);
    JArg(const char* value);
    JArg(std::string_view value);
    JArg(const std::string& value);
    JArg(std::string&& value);
    template <class T>
    JArg(const JPtr<T>& token) : token_(token) {
        NullToJNull();
    }
    template <class T>
    JArg(JPtr<T>&& token) : token_(std::move(token)) {
        NullToJNull();
    }
    template <class T>
    JArg(const std::optional<T>& value) : JArg(nullptr) {
        if (value) *this = JArg(*value);
    }
    JArg(const JArg&) = default;
    JArg(JArg&&) = default;
    JArg& operator=(const JArg&) = default;
    JArg& operator=(JArg&&) = default;

    // Never a null handle.
    JTokenPtr Take() && { return std::move(token_); }
    const JTokenPtr& Token() const { return token_; }

  private:
    struct BoolTag {};
    JArg(BoolTag, bool value);
    void NullToJNull();
    JTokenPtr token_;
};

// Root of the token tree. Every operation exists on every token; the classes that cannot perform it raise
// JInvalidTypeException (strict reads), give nothing (Get reads) or give the default (Opt reads).
class JToken {
  public:
    JToken(const JToken&) = delete;
    JToken& operator=(const JToken&) = delete;
    virtual ~JToken() {
        if (name_) FreeName();
    }

    JType Type() const noexcept { return type_; }
    JKind Kind() const noexcept { return kind_; }
    // The member name the token was stored under, or the looked-up name of a JNone; empty otherwise.
    const std::string& Name() const noexcept { return name_ ? *name_ : EmptyName(); }

    bool Is(JType type) const noexcept { return type_ == type; }
    bool IsNone() const noexcept { return type_ == JType::None; }
    bool IsNull() const noexcept { return type_ == JType::Null; }
    bool IsValid() const noexcept { return type_ != JType::None && type_ != JType::Null; }
    bool IsBool() const noexcept { return type_ == JType::Bool; }
    bool IsNumber() const noexcept { return type_ == JType::Number; }
    bool IsString() const noexcept { return type_ == JType::String; }
    bool IsObject() const noexcept { return type_ == JType::Object; }
    bool IsArray() const noexcept { return type_ == JType::Array; }
    bool IsValue() const noexcept {
        return type_ == JType::Bool || type_ == JType::Number || type_ == JType::String;
    }
    bool IsCollection() const noexcept { return type_ == JType::Object || type_ == JType::Array; }

    // Look-up. JObject: member by name (a miss gives a new JNone named after it), [int] uses the decimal
    // text. JArray: element by index (outside the range raises), [string] parses an integer. Others raise.
    virtual JTokenPtr operator[](int index) const;
    virtual JTokenPtr operator[](std::string_view name) const;
    JTokenPtr operator[](const char* name) const { return (*this)[std::string_view(name)]; }
    JTokenPtr operator[](const std::string& name) const { return (*this)[std::string_view(name)]; }
    virtual void Set(int index, JArg value);
    virtual void Set(std::string_view name, JArg value);
    // Dotted path ("a.b.c") through the string look-up; stops with a JNone once the current token is not a
    // collection. On a non-collection the result is a JNone named with the whole path.
    JTokenPtr Get(std::string_view path) const;
    virtual int Count() const;

    // Strict reads: the value, or JInvalidTypeException. Numbers convert between kinds by plain casts.
    virtual JPlain AsValue() const;
    virtual bool AsBool() const;
    virtual int32_t AsInt() const;
    virtual int64_t AsLong() const;
    virtual float AsFloat() const;
    virtual double AsDouble() const;
    // A JString holding null gives the empty string.
    virtual const std::string& AsString() const;
    virtual JCollectionPtr AsCollection() const;
    virtual JArrayPtr AsArray() const;
    virtual JObjectPtr AsObject() const;

    // Nullable reads: the value, or nothing (an empty optional, a null handle).
    virtual std::optional<JPlain> GetValue() const;
    virtual std::optional<bool> GetBool() const;
    virtual std::optional<int32_t> GetInt() const;
    virtual std::optional<int64_t> GetLong() const;
    virtual std::optional<float> GetFloat() const;
    virtual std::optional<double> GetDouble() const;
    virtual std::optional<std::string> GetString() const;
    virtual JCollectionPtr GetCollection() const;
    virtual JArrayPtr GetArray() const;
    virtual JObjectPtr GetObject() const;

    // Defaulted reads: the value, or def. A JString's text is parsed for the bool and number reads.
    virtual JPlain OptValue(JPlain def) const;
    virtual bool OptBool(bool def) const;
    virtual int32_t OptInt(int32_t def) const;
    virtual int64_t OptLong(int64_t def) const;
    virtual float OptFloat(float def) const;
    virtual double OptDouble(double def) const;
    // JBool: "True"/"False"; numbers: their text form; JString: its text (def ignored).
    virtual std::string OptString(std::string_view def) const;
    std::string OptString() const { return OptString(std::string_view()); }
    virtual JCollectionPtr OptCollection(JCollectionPtr def) const;
    virtual JArrayPtr OptArray(JArrayPtr def) const;
    virtual JObjectPtr OptObject(JObjectPtr def) const;
    // The token's collection/array/object, or a new empty JArray/JArray/JObject.
    JCollectionPtr OptCollection() const;
    JArrayPtr OptArray() const;
    JObjectPtr OptObject() const;

    // Enumerations read through AsInt / OptInt.
    template <class E>
    requires std::is_enum_v<E> E AsEnum()
    const { return static_cast<E>(AsInt()); }
    template <class E>
    requires std::is_enum_v<E> E OptEnum(E def)
    const { return static_cast<E>(OptInt(static_cast<int32_t>(def))); }

    // Typed forms of the three families, for generic code: As<int>(), Get<std::string>(), Opt<float>(def).
    template <class T>
    T As() const;
    template <class T>
    std::optional<T> Get() const;
    template <class T>
    T Opt(T def) const;

    // Explicit conversions through the strict reads: `static_cast<int>(*token)`.
    explicit operator bool() const { return AsBool(); }
    explicit operator int32_t() const { return AsInt(); }
    explicit operator int64_t() const { return AsLong(); }
    explicit operator float() const { return AsFloat(); }
    explicit operator double() const { return AsDouble(); }
    explicit operator std::string() const { return AsString(); }

    // JObject/JArray: compact JSON text. JValue: the plain text (JBool "True"/"False", a JString without
    // quotes, numbers as text). JNull/JNone: "null".
    virtual std::string ToString() const;
    // Indented JSON text of any token (four spaces per level).
    std::string ToFormatString() const;
    // Compact JSON text of any token (a JString comes out quoted).
    std::string ToJsonString() const;
    // Appends the JSON text (compact or indented) to out.
    void WriteJson(std::string& out, bool pretty = false) const;

    // JNone equals any JNone, JNull any JNull; values equal a token of the same class with the same value;
    // collections equal only themselves.
    virtual bool Equals(const JToken& other) const;
    virtual size_t HashCode() const;

    // A new token with the same content, collections copied all the way down; the copy has no Name.
    JTokenPtr Copy() const;

    // Building tokens from plain values. Create: null → JNull, a token → itself, a scalar → its kind,
    // any other range → a JArray of Create(element).
    static JTokenPtr Create(JArg value) { return std::move(value).Take(); }
    template <class R>
    requires std::ranges::input_range<R> &&(!std::is_convertible_v<const R&, std::string_view>)&&(
        !std::is_convertible_v<const R&, JArg>)static JArrayPtr Create(const R& range);
    // Dynamic values (the C++ stand-in for an untyped object): the scalars above, tokens, JPlain and
    // std::vector<std::any>; anything else raises JInvalidTypeException(type, "JToken").
    static JTokenPtr CreateFromAny(const std::any& value);

    // Parsing. Reads the first JSON value of text (what follows is ignored); empty text gives a null
    // handle; malformed text or nesting deeper than kMaxDepth raises JsonException.
    static JTokenPtr Parse(std::string_view text);
    // Parse, or def on any error.
    static JTokenPtr OptParse(std::string_view text, JTokenPtr def = nullptr);
    static constexpr int kMaxDepth = 1000;

    // Tokens are allocated from the model's own pool (one thread, many small nodes).
    static void* operator new(size_t size) { return detail::PoolAllocate(size); }
    static void operator delete(void* p, size_t size) noexcept { detail::PoolFree(p, size); }

    // Reference count (used by JPtr).
    void AddRef() const noexcept { ++refs_; }
    void Release() const noexcept {
        if (--refs_ == 0) Destroy();
    }
    uint32_t RefCount() const noexcept { return refs_; }

  protected:
    JToken(JType type, JKind kind) noexcept : type_(type), kind_(kind) {}
    [[noreturn]] void Unsupported(std::string_view method) const;
    // Only objects (and the parser) name their members, so an object's index never goes stale.
    void SetName(std::string_view name);

  private:
    friend class JObject;
    friend class JParser;
    mutable uint32_t refs_ = 0;
    JType type_;
    JKind kind_;

  protected:
    // Whether a JString holds null: kept in the padding after kind_, so a JString is no larger than its
    // text and the token header.
    bool textIsNull_ = false;

  private:
    // Most tokens (array elements, values) have no name, so the name lives out of line.
    std::string* name_ = nullptr;
    static const std::string& EmptyName() noexcept;
    void FreeName() noexcept;
    // Runs the concrete class's destructor without a virtual call and returns the memory to the pool.
    void Destroy() const noexcept;
};

// Object or array: an ordered list of child tokens, enumerable with range-for.
class JCollection : public JToken {
  public:
    using Items = std::vector<JTokenPtr, detail::PoolAllocator<JTokenPtr>>;
    using const_iterator = Items::const_iterator;

    int Count() const override { return static_cast<int>(items_.size()); }
    bool Empty() const noexcept { return items_.empty(); }
    const_iterator begin() const noexcept { return items_.begin(); }
    const_iterator end() const noexcept { return items_.end(); }
    // The children in order (members of an object, elements of an array).
    std::span<const JTokenPtr> Children() const noexcept { return items_; }

    JCollectionPtr AsCollection() const override;
    JCollectionPtr GetCollection() const override;
    JCollectionPtr OptCollection(JCollectionPtr def) const override;
    using JToken::OptCollection;

    bool Equals(const JToken& other) const override { return this == &other; }
    size_t HashCode() const override;
    std::string ToString() const override { return ToJsonString(); }

    // Destroys deep trees without recursion.
    ~JCollection() override;

  protected:
    JCollection(JType type, JKind kind) noexcept : JToken(type, kind) {}
    Items items_;

  private:
    friend class JParser;
};

// Members in insertion order, each stored under its token's Name. Looking up a missing member gives a
// new JNone named after it; setting an existing member replaces it in place. A token that already is a
// member under another name (of this object or another) is stored as a copy, since one token cannot
// carry two names.
class JObject : public JCollection, public IToJson {
  public:
    JObject() noexcept : JCollection(JType::Object, JKind::Object) {}
    static JObjectPtr New() { return JObjectPtr(new JObject()); }

    using JToken::operator[];
    JTokenPtr operator[](int index) const override;
    JTokenPtr operator[](std::string_view name) const override;
    using JToken::Set;
    void Set(int index, JArg value) override;
    void Set(std::string_view name, JArg value) override;
    // Same as Set: a repeated name replaces the member, it never fails. Returns the stored token.
    JTokenPtr Add(std::string_view name, JArg value);
    bool Remove(std::string_view name);
    bool Contains(std::string_view name) const { return Find(name) >= 0; }
    // The member, or a null handle (no placeholder).
    JTokenPtr TryGet(std::string_view name) const;
    void Clear();
    // Member names in order (a view over the members; valid while the object is unchanged).
    class KeyRange;
    KeyRange Keys() const;

    JObjectPtr AsObject() const override;
    JObjectPtr GetObject() const override;
    JObjectPtr OptObject(JObjectPtr def) const override;
    using JToken::OptObject;
    JObjectPtr ToJson() const override { return AsObject(); }

    // JToken::Parse when the result is an object, else a null handle.
    static JObjectPtr Parse(std::string_view text);
    // The parsed object, or a new empty JObject on any error or another kind of value.
    static JObjectPtr OptParse(std::string_view text);
    static JObjectPtr OptParse(std::string_view text, JObjectPtr def);

  private:
    friend class JParser;
    int Find(std::string_view name) const;
    void Store(std::string_view name, JTokenPtr token);
    void RebuildIndex();
    // Open-addressing index of member positions (+1; 0 is empty) used once the object grows past a few
    // members; small objects are scanned.
    std::vector<uint32_t> slots_;
};

// The member names of an object, in order: `for (const std::string& key : obj->Keys())`.
class JObject::KeyRange {
  public:
    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;
        iterator() = default;
        explicit iterator(JCollection::const_iterator it) : it_(it) {}
        reference operator*() const { return (*it_)->Name(); }
        pointer operator->() const { return &(*it_)->Name(); }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++it_;
            return old;
        }
        bool operator==(const iterator& other) const { return it_ == other.it_; }

      private:
        JCollection::const_iterator it_;
    };
    KeyRange(JCollection::const_iterator first, JCollection::const_iterator last)
        : first_(first), last_(last) {}
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(last_); }
    size_t size() const { return static_cast<size_t>(last_ - first_); }
    std::vector<std::string> ToVector() const { return std::vector<std::string>(begin(), end()); }

  private:
    JCollection::const_iterator first_, last_;
};

inline JObject::KeyRange JObject::Keys() const {
    return KeyRange(items_.begin(), items_.end());
}

// Ordered list of tokens. Adding an element does not change its Name; a null item is stored as JNull.
class JArray : public JCollection {
  public:
    JArray() noexcept : JCollection(JType::Array, JKind::Array) {}
    static JArrayPtr New() { return JArrayPtr(new JArray()); }
    // A JArray holding Create(element) for each element.
    template <class R>
    static JArrayPtr New(const R& range) {
        JArrayPtr array = New();
        array->AddRange(range);
        return array;
    }

    using JToken::operator[];
    JTokenPtr operator[](int index) const override;
    JTokenPtr operator[](std::string_view index) const override;
    using JToken::Set;
    void Set(int index, JArg value) override;
    void Set(std::string_view index, JArg value) override;

    JTokenPtr First() const { return items_.empty() ? JTokenPtr() : items_.front(); }
    JTokenPtr Last() const { return items_.empty() ? JTokenPtr() : items_.back(); }
    bool IsReadOnly() const noexcept { return false; }
    void Add(JArg item) { items_.push_back(std::move(item).Take()); }
    template <class R>
    void AddRange(const R& range) {
        for (const auto& element : range) items_.push_back(JToken::Create(element));
    }
    void Insert(int index, JArg item);
    void RemoveAt(int index);
    // Removes the first element equal to item (by Equals).
    bool Remove(const JTokenPtr& item);
    int IndexOf(const JTokenPtr& item) const;
    bool Contains(const JTokenPtr& item) const { return IndexOf(item) >= 0; }
    void CopyTo(std::span<JTokenPtr> target, int targetIndex) const;
    void Clear() { items_.clear(); }
    void Reserve(size_t n) { items_.reserve(n); }

    JArrayPtr AsArray() const override;
    JArrayPtr GetArray() const override;
    JArrayPtr OptArray(JArrayPtr def) const override;
    using JToken::OptArray;

    static JArrayPtr Parse(std::string_view text);
    static JArrayPtr OptParse(std::string_view text);
    static JArrayPtr OptParse(std::string_view text, JArrayPtr def);

  private:
    void CheckIndex(int64_t index) const;
};

// A scalar: bool, number or string.
class JValue : public JToken {
  public:
    // The payload as a plain value.
    JPlain Value() const { return AsValue(); }
    // The same conversions as JToken::Create, except that a null const char* gives a JString holding null.
    static JValuePtr From(JArg value);
    static JValuePtr From(const char* value);
    static JValuePtr From(std::nullptr_t);

  protected:
    JValue(JType type, JKind kind) noexcept : JToken(type, kind) {}
};

class JBool final : public JValue {
  public:
    explicit JBool(bool value) noexcept : JValue(JType::Bool, JKind::Bool), value_(value) {}
    static JBoolPtr New(bool value) { return JBoolPtr(new JBool(value)); }
    bool Value() const noexcept { return value_; }
    void SetValue(bool value) noexcept { value_ = value; }

    JPlain AsValue() const override { return value_; }
    bool AsBool() const override { return value_; }
    std::optional<JPlain> GetValue() const override { return std::optional<JPlain>(std::in_place, value_); }
    std::optional<bool> GetBool() const override { return value_; }
    JPlain OptValue(JPlain) const override { return value_; }
    bool OptBool(bool) const override { return value_; }
    std::string OptString(std::string_view) const override { return ToString(); }
    using JToken::OptString;
    std::string ToString() const override { return value_ ? "True" : "False"; }
    bool Equals(const JToken& other) const override;
    size_t HashCode() const override { return value_ ? 1 : 0; }

  private:
    bool value_;
};

// The four number kinds share their reads: plain casts between kinds.
class JNumber : public JValue {
  public:
    int32_t AsInt() const override { return ToInt(); }
    int64_t AsLong() const override { return ToLong(); }
    float AsFloat() const override { return ToFloat(); }
    double AsDouble() const override { return ToDouble(); }
    std::optional<int32_t> GetInt() const override { return ToInt(); }
    std::optional<int64_t> GetLong() const override { return ToLong(); }
    std::optional<float> GetFloat() const override { return ToFloat(); }
    std::optional<double> GetDouble() const override { return ToDouble(); }
    std::optional<JPlain> GetValue() const override;
    int32_t OptInt(int32_t) const override { return ToInt(); }
    int64_t OptLong(int64_t) const override { return ToLong(); }
    float OptFloat(float) const override { return ToFloat(); }
    double OptDouble(double) const override { return ToDouble(); }
    JPlain OptValue(JPlain) const override { return AsValue(); }
    std::string OptString(std::string_view) const override { return ToString(); }
    using JToken::OptString;

  protected:
    explicit JNumber(JKind kind) noexcept : JValue(JType::Number, kind) {}
    virtual int32_t ToInt() const noexcept = 0;
    virtual int64_t ToLong() const noexcept = 0;
    virtual float ToFloat() const noexcept = 0;
    virtual double ToDouble() const noexcept = 0;
};

class JInt final : public JNumber {
  public:
    explicit JInt(int32_t value) noexcept : JNumber(JKind::Int), value_(value) {}
    static JIntPtr New(int32_t value) { return JIntPtr(new JInt(value)); }
    int32_t Value() const noexcept { return value_; }
    void SetValue(int32_t value) noexcept { value_ = value; }
    JPlain AsValue() const override { return value_; }
    std::string ToString() const override;
    bool Equals(const JToken& other) const override;
    size_t HashCode() const override { return static_cast<size_t>(static_cast<int64_t>(value_)); }

  protected:
    int32_t ToInt() const noexcept override { return value_; }
    int64_t ToLong() const noexcept override { return value_; }
    float ToFloat() const noexcept override { return static_cast<float>(value_); }
    double ToDouble() const noexcept override { return value_; }

  private:
    int32_t value_;
};

class JLong final : public JNumber {
  public:
    explicit JLong(int64_t value) noexcept : JNumber(JKind::Long), value_(value) {}
    static JLongPtr New(int64_t value) { return JLongPtr(new JLong(value)); }
    int64_t Value() const noexcept { return value_; }
    void SetValue(int64_t value) noexcept { value_ = value; }
    JPlain AsValue() const override { return value_; }
    std::string ToString() const override;
    bool Equals(const JToken& other) const override;
    size_t HashCode() const override;

  protected:
    int32_t ToInt() const noexcept override { return static_cast<int32_t>(value_); }
    int64_t ToLong() const noexcept override { return value_; }
    float ToFloat() const noexcept override { return static_cast<float>(value_); }
    double ToDouble() const noexcept override { return static_cast<double>(value_); }

  private:
    int64_t value_;
};

class JFloat final : public JNumber {
  public:
    explicit JFloat(float value) noexcept : JNumber(JKind::Float), value_(value) {}
    static JFloatPtr New(float value) { return JFloatPtr(new JFloat(value)); }
    float Value() const noexcept { return value_; }
    void SetValue(float value) noexcept { value_ = value; }
    JPlain AsValue() const override { return value_; }
    std::string ToString() const override;
    bool Equals(const JToken& other) const override;
    size_t HashCode() const override;

  protected:
    // Truncates toward zero; values outside the integer range saturate (NaN gives 0).
    int32_t ToInt() const noexcept override;
    int64_t ToLong() const noexcept override;
    float ToFloat() const noexcept override { return value_; }
    double ToDouble() const noexcept override { return value_; }

  private:
    float value_;
};

class JDouble final : public JNumber {
  public:
    explicit JDouble(double value) noexcept : JNumber(JKind::Double), value_(value) {}
    static JDoublePtr New(double value) { return JDoublePtr(new JDouble(value)); }
    double Value() const noexcept { return value_; }
    void SetValue(double value) noexcept { value_ = value; }
    JPlain AsValue() const override { return value_; }
    std::string ToString() const override;
    bool Equals(const JToken& other) const override;
    size_t HashCode() const override;

  protected:
    int32_t ToInt() const noexcept override;
    int64_t ToLong() const noexcept override;
    float ToFloat() const noexcept override { return static_cast<float>(value_); }
    double ToDouble() const noexcept override { return value_; }

  private:
    double value_;
};

// Text. Holds null only when built by JValue::From from a null const char*; it then writes as null.
class JString final : public JValue {
  public:
    explicit JString(std::string value) noexcept
        : JValue(JType::String, JKind::String), value_(std::move(value)) {}
    explicit JString(std::string_view value) : JValue(JType::String, JKind::String), value_(value) {}
    explicit JString(const char* value) : JValue(JType::String, JKind::String), value_(value) {}
    explicit JString(std::nullptr_t) noexcept : JValue(JType::String, JKind::String) { textIsNull_ = true; }
    static JStringPtr New(std::string_view value) { return JStringPtr(new JString(value)); }
    static JStringPtr New(const char* value) { return JStringPtr(new JString(std::string_view(value))); }
    static JStringPtr New(const std::string& value) {
        return JStringPtr(new JString(std::string_view(value)));
    }
    static JStringPtr New(std::string&& value) { return JStringPtr(new JString(std::move(value))); }
    static JStringPtr NewNull() { return JStringPtr(new JString(nullptr)); }
    const std::string& Value() const noexcept { return value_; }
    bool HoldsNull() const noexcept { return textIsNull_; }
    void SetValue(std::string value) {
        value_ = std::move(value);
        textIsNull_ = false;
    }

    JPlain AsValue() const override;
    const std::string& AsString() const override { return value_; }
    std::optional<JPlain> GetValue() const override;
    std::optional<std::string> GetString() const override { return value_; }
    JPlain OptValue(JPlain) const override { return AsValue(); }
    bool OptBool(bool def) const override;
    int32_t OptInt(int32_t def) const override;
    int64_t OptLong(int64_t def) const override;
    float OptFloat(float def) const override;
    double OptDouble(double def) const override;
    std::string OptString(std::string_view) const override { return value_; }
    using JToken::OptString;
    std::string ToString() const override { return value_; }
    bool Equals(const JToken& other) const override;
    size_t HashCode() const override;

  private:
    std::string value_;
};

// The JSON literal null.
class JNull final : public JToken {
  public:
    JNull() noexcept : JToken(JType::Null, JKind::Null) {}
    static JNullPtr New() { return JNullPtr(new JNull()); }
    std::string ToString() const override { return "null"; }
    bool Equals(const JToken& other) const override { return other.IsNull(); }
    size_t HashCode() const override { return 0x6e756c6cu; }
};

// A member or element that does not exist; Name carries the name that was looked up.
class JNone final : public JToken {
  public:
    explicit JNone(std::string_view name = {}) : JToken(JType::None, JKind::None) { SetName(name); }
    static JNonePtr New(std::string_view name = {}) { return JNonePtr(new JNone(name)); }
    std::string ToString() const override { return "null"; }
    bool Equals(const JToken& other) const override { return other.IsNone(); }
    size_t HashCode() const override { return 0x6e6f6e65u; }
};

// Number text as the stored files carry it: shortest round-trip digits, ".0" when the text has neither "."
// nor "E", exponent form ("1E+20", "1E-05") from 1E+15 (double) / 1E+07 (float) up and 1E-05 down.
// NaN and infinities are not JSON and are written as null.
void AppendJsonNumber(std::string& out, double value);
void AppendJsonNumber(std::string& out, float value);
// The plain text of a number (no ".0"), used by ToString and OptString; the one place to change for
// culture-aware display.
std::string NumberText(double value);
std::string NumberText(float value);

// ---- implementation of the templates above ----

template <class T>
JPtr<T>::JPtr(T* raw) noexcept : p_(raw) {
    if (p_) static_cast<const JToken*>(p_)->AddRef();
}
template <class T>
JPtr<T>::JPtr(const JPtr& other) noexcept : p_(other.p_) {
    if (p_) static_cast<const JToken*>(p_)->AddRef();
}
template <class T>
template <class U>
requires std::is_convertible_v<U*, T*> JPtr<T>::JPtr(const JPtr<U>& other)
noexcept : p_(other.get()) {
    if (p_) static_cast<const JToken*>(p_)->AddRef();
}
template <class T>
JPtr<T>::~JPtr() {
    if (p_) static_cast<const JToken*>(p_)->Release();
}
template <class T>
JPtr<T>& JPtr<T>::operator=(const JPtr& other) & noexcept {
    JPtr(other).Swap(*this);
    return *this;
}
template <class T>
JPtr<T>& JPtr<T>::operator=(JPtr&& other) & noexcept {
    T* old = std::exchange(p_, std::exchange(other.p_, nullptr));
    if (old) static_cast<const JToken*>(old)->Release();
    return *this;
}
template <class T>
JPtr<T>& JPtr<T>::operator=(std::nullptr_t) & noexcept {
    if (T* old = std::exchange(p_, nullptr)) static_cast<const JToken*>(old)->Release();
    return *this;
}
template <class T>
template <class U>
JPtr<U> JPtr<T>::Cast() const noexcept {
    return JPtr<U>(dynamic_cast<U*>(p_));
}
template <class T>
JTokenPtr JPtr<T>::operator[](std::string_view name) const {
    return (*static_cast<const JToken*>(p_))[name];
}
template <class T>
JTokenPtr JPtr<T>::operator[](const char* name) const {
    return (*static_cast<const JToken*>(p_))[std::string_view(name)];
}
template <class T>
JTokenPtr JPtr<T>::operator[](const std::string& name) const {
    return (*static_cast<const JToken*>(p_))[std::string_view(name)];
}
template <class T>
JTokenPtr JPtr<T>::operator[](int index) const {
    return (*static_cast<const JToken*>(p_))[index];
}

template <class A, class B>
bool operator==(const JPtr<A>& a, const JPtr<B>& b) {
    const JToken* x = a.get();
    const JToken* y = b.get();
    if (x == y) return true;
    if (!x || !y) return false;
    return x->Equals(*y);
}

template <class R>
requires std::ranges::input_range<R> &&(!std::is_convertible_v<const R&, std::string_view>)&&(
    !std::is_convertible_v<const R&, JArg>)JArrayPtr JToken::Create(const R& range) {
    return JArray::New(range);
}

template <class T>
T JToken::As() const {
    if constexpr (std::is_same_v<T, bool>)
        return AsBool();
    else if constexpr (std::is_same_v<T, int32_t>)
        return AsInt();
    else if constexpr (std::is_same_v<T, int64_t>)
        return AsLong();
    else if constexpr (std::is_same_v<T, float>)
        return AsFloat();
    else if constexpr (std::is_same_v<T, double>)
        return AsDouble();
    else if constexpr (std::is_same_v<T, std::string>)
        return AsString();
    else if constexpr (std::is_enum_v<T>)
        return AsEnum<T>();
    else
        static_assert(!sizeof(T), "As<T>: unsupported type");
}
template <class T>
std::optional<T> JToken::Get() const {
    if constexpr (std::is_same_v<T, bool>)
        return GetBool();
    else if constexpr (std::is_same_v<T, int32_t>)
        return GetInt();
    else if constexpr (std::is_same_v<T, int64_t>)
        return GetLong();
    else if constexpr (std::is_same_v<T, float>)
        return GetFloat();
    else if constexpr (std::is_same_v<T, double>)
        return GetDouble();
    else if constexpr (std::is_same_v<T, std::string>)
        return GetString();
    else
        static_assert(!sizeof(T), "Get<T>: unsupported type");
}
template <class T>
T JToken::Opt(T def) const {
    if constexpr (std::is_same_v<T, bool>)
        return OptBool(def);
    else if constexpr (std::is_same_v<T, int32_t>)
        return OptInt(def);
    else if constexpr (std::is_same_v<T, int64_t>)
        return OptLong(def);
    else if constexpr (std::is_same_v<T, float>)
        return OptFloat(def);
    else if constexpr (std::is_same_v<T, double>)
        return OptDouble(def);
    else if constexpr (std::is_same_v<T, std::string>)
        return OptString(def);
    else if constexpr (std::is_enum_v<T>)
        return OptEnum<T>(def);
    else
        static_assert(!sizeof(T), "Opt<T>: unsupported type");
}

}  // namespace KaloPlugin::Data::Json

template <class T>
struct std::hash<KaloPlugin::Data::Json::JPtr<T>> {
    size_t operator()(const KaloPlugin::Data::Json::JPtr<T>& token) const {
        return KaloPlugin::Data::Json::JTokenHash{}(token);
    }
};
