// Token classes: reads, look-up, building, equality. Parsing lives in JsonParse.cpp, writing in
// JsonWrite.cpp.
#include "data/json/Json.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "data/json/JsonPool.h"

namespace KaloPlugin::Data::Json {
namespace {

// Returns a view into the caller's text, so the result is valid only as long as that text is.
// Empty or all-blank input gives an empty view, which the number parsers turn into "no value".
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// Integer text as a player or a table would write it: optional white space around, optional sign.
template <class I>
std::optional<I> ParseInteger(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a leading '-' but not a '+', so the plus sign is dropped by hand. A lone
    // "+" becomes empty text here and ends as nullopt on the next line.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    I value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, otherwise "12abc" would read as 12. For a 32-bit target
    // "3000000000" sets ec to an out-of-range error and also gives nullopt, while the same text
    // parses as a 64-bit value.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class F>
std::optional<F> ParseReal(std::string_view text) {
    // Same steps as ParseInteger, with from_chars reading the decimal point as '.' whatever the
    // locale is. "1e3" gives 1000, while "1,5" stops at the comma and gives nullopt.
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    F value{};
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Setting bit 0x20 maps ASCII capitals to small letters, which is enough for the words "true" and
// "false" that JString::OptBool compares with. It is not a general case-insensitive comparison,
// because some pairs of punctuation characters also become equal.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// Truncation toward zero that saturates instead of being undefined outside the target range.
template <class I, class F>
I TruncateTo(F value) {
    // NaN compares false with both limits, so without this test it would pass the range checks and
    // reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    constexpr F kMin = static_cast<F>(std::numeric_limits<I>::min());
    // The maximum may round up when it is converted to F: for int32_t and float it becomes
    // 2147483648, one more than the integer can hold. The test below therefore uses >=, so
    // 2147483648.0f saturates, while the next smaller float, 2147483520, still fits the cast.
    constexpr F kMax = static_cast<F>(std::numeric_limits<I>::max());
    if (value <= kMin) return std::numeric_limits<I>::min();
    if (value >= kMax) return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

// Hash of a real number that agrees with ==: 0 and -0 hash alike, every NaN hashes alike.
template <class F>
size_t RealHash(F value) {
    if (value == 0) return 0;
    if (std::isnan(value)) return 0x7ff8;
    if constexpr (sizeof(F) == 4)
        return std::bit_cast<uint32_t>(value);
    else {
        const uint64_t bits = std::bit_cast<uint64_t>(value);
        // Folds the high half into the low half, because doubles with short fractions differ only
        // in their high bits. 1.0 has the bits 0x3FF0000000000000, whose low 32 bits are all zero,
        // and the fold puts 0x3FF00000 there.
        return static_cast<size_t>(bits ^ (bits >> 32));
    }
}

template <class F>
bool RealEquals(F a, F b) {
    // NaN is not equal to itself under ==, so a token holding NaN could never be found again in a
    // hashed container or by JArray::IndexOf. Treating two NaNs as equal also matches RealHash,
    // which gives them one hash.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Mixes the name in byte by byte, reading unsigned chars so that bytes above 127 are not
// sign-extended. The final shift brings high bits down, since the object index keeps only the low
// bits of the result through its mask. Find, Store and RebuildIndex must all use this same
// function.
uint64_t NameHash(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h ^ (h >> 29);
}

constexpr size_t kIndexFrom = 9;  // objects with fewer members are scanned

// Name() returns a reference, so tokens without a name need a string that outlives them; they all
// share this one through EmptyName().
const std::string kEmpty;

}  // namespace

std::string_view JTypeName(JType type) {
    switch (type) {
        case JType::None:
            return "None";
        case JType::Null:
            return "Null";
        case JType::Bool:
            return "Bool";
        case JType::Number:
            return "Number";
        case JType::String:
            return "String";
        case JType::Object:
            return "Object";
        case JType::Array:
            return "Array";
    }
    // Reached only when type holds a number outside the enumeration, for instance after a cast.
    return "None";
}

// ---- errors ----

JInvalidTypeException::JInvalidTypeException(const JToken& token, std::string_view method)
    : JsonException("Try to do " + std::string(method) + "() on " + std::string(JTypeName(token.Type())) +
                    " token! (name=\"" + token.Name() + "\")") {}

// Used where a value cannot become a token, or a token cannot become the wanted class, so there is
// no method name to report.
JInvalidTypeException::JInvalidTypeException(std::string_view valueType, std::string_view targetType)
    : JsonException("Can not cast from " + std::string(valueType) + " to " + std::string(targetType) + "!") {}

JIndexOutOfRangeException::JIndexOutOfRangeException(const JArray& array, int64_t index)
    : JsonException("Index " + std::to_string(index) + " out of array range! (count=" +
                    std::to_string(array.Count()) + ",name=\"" + array.Name() + "\")") {}

// ---- building arguments ----

JArg::JArg(std::nullptr_t) : token_(JNull::New()) {}
// Reached through the constrained template constructor, which accepts exactly bool. A plain bool
// parameter would also take pointers of unrelated types by implicit conversion and turn them into
// true.
JArg::JArg(BoolTag, bool value) : token_(JBool::New(value)) {}
JArg::JArg(int value) : token_(JInt::New(value)) {}
JArg::JArg(long value) : token_(JLong::New(value)) {}
JArg::JArg(long long value) : token_(JLong::New(value)) {}
JArg::JArg(unsigned int value) : token_(JLong::New(value)) {}
JArg::JArg(float value) : token_(JFloat::New(value)) {}
JArg::JArg(double value) : token_(JDouble::New(value)) {}
// The null test must come before JString::New, which builds a string_view from the pointer and so
// needs real, terminated text.
JArg::JArg(const char* value) : token_(value ? JTokenPtr(JString::New(value)) : JTokenPtr(JNull::New())) {}
JArg::JArg(std::string_view value) : token_(JString::New(value)) {}
JArg::JArg(const std::string& value) : token_(JString::New(value)) {}
JArg::JArg(std::string&& value) : token_(JString::New(std::move(value))) {}
// Keeps the promise of Take(): callers such as Store, JArray::Add and JValue::From use the token
// without testing the handle.
void JArg::NullToJNull() {
    if (!token_) token_ = JNull::New();
}

// Scalars pass through as the same token, not a copy. A JNull is not a JValue, so it is replaced
// by a JString holding null; an object, array or JNone fails the checked cast and raises.
JValuePtr JValue::From(JArg value) {
    JTokenPtr token = std::move(value).Take();
    if (token->IsNull()) return JString::NewNull();
    if (JValuePtr v = token.Cast<JValue>()) return v;
    throw JInvalidTypeException(JTypeName(token->Type()), "JValue");
}
JValuePtr JValue::From(const char* value) {
    return value ? JValuePtr(JString::New(value)) : JValuePtr(JString::NewNull());
}
JValuePtr JValue::From(std::nullptr_t) {
    return JString::NewNull();
}

// The type in the any must match one of these exactly, since std::any does no conversions: an int
// is accepted, a short or an unsigned int raises. Tokens are shared with the caller, not copied.
JTokenPtr JToken::CreateFromAny(const std::any& value) {
    if (!value.has_value()) return JNull::New();
    const std::type_info& type = value.type();
    if (type == typeid(bool)) return JBool::New(std::any_cast<bool>(value));
    if (type == typeid(int)) return JInt::New(std::any_cast<int>(value));
    if (type == typeid(long)) return JLong::New(std::any_cast<long>(value));
    if (type == typeid(long long)) return JLong::New(std::any_cast<long long>(value));
    if (type == typeid(float)) return JFloat::New(std::any_cast<float>(value));
    if (type == typeid(double)) return JDouble::New(std::any_cast<double>(value));
    if (type == typeid(std::string)) return JString::New(std::any_cast<const std::string&>(value));
    if (type == typeid(std::string_view)) return JString::New(std::any_cast<std::string_view>(value));
    // Goes through Create and its JArg, so that a null pointer becomes a JNull instead of reaching
    // JString::New.
    if (type == typeid(const char*)) return Create(std::any_cast<const char*>(value));
    if (type == typeid(std::nullptr_t)) return JNull::New();
    // An any can contain a null handle; JArg turns that into a JNull, so the result is not null
    // here either.
    if (type == typeid(JTokenPtr)) return Create(std::any_cast<const JTokenPtr&>(value));
    if (type == typeid(JObjectPtr)) return Create(std::any_cast<const JObjectPtr&>(value));
    if (type == typeid(JArrayPtr)) return Create(std::any_cast<const JArrayPtr&>(value));
    if (type == typeid(JValuePtr)) return Create(std::any_cast<const JValuePtr&>(value));
    if (type == typeid(JPlain)) {
        // An int32_t inside the variant becomes a JInt and an int64_t a JLong, so the number kind
        // survives a trip through AsValue and back. The monostate needs its own branch because
        // JArg has no constructor for it.
        return std::visit(
            [](const auto& v) -> JTokenPtr {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                    return JNull::New();
                else
                    return Create(v);
            },
            std::any_cast<const JPlain&>(value));
    }
    if (type == typeid(std::vector<std::any>)) {
        JArrayPtr array = JArray::New();
        // Recurses for each element, so nested vectors become nested arrays. One element of an
        // unsupported type raises and the whole partly built array is dropped.
        for (const std::any& element : std::any_cast<const std::vector<std::any>&>(value))
            array->Add(CreateFromAny(element));
        return array;
    }
    // type.name() is whatever the compiler supplies and may be a mangled name, so the message text
    // differs between platforms.
    throw JInvalidTypeException(type.name(), "JToken");
}

// ---- copies ----

JTokenPtr JToken::Copy() const {
    switch (kind_) {
        case JKind::None:
            return JNone::New();
        case JKind::Null:
            return JNull::New();
        case JKind::Bool:
            return JBool::New(static_cast<const JBool*>(this)->Value());
        case JKind::Int:
            return JInt::New(static_cast<const JInt*>(this)->Value());
        case JKind::Long:
            return JLong::New(static_cast<const JLong*>(this)->Value());
        case JKind::Float:
            return JFloat::New(static_cast<const JFloat*>(this)->Value());
        case JKind::Double:
            return JDouble::New(static_cast<const JDouble*>(this)->Value());
        case JKind::String: {
            const auto* text = static_cast<const JString*>(this);
            // The null state is separate from the text, so it is carried over explicitly; going
            // through Value() alone would turn a null string into an empty one.
            return text->HoldsNull() ? JTokenPtr(JString::NewNull()) : JTokenPtr(JString::New(text->Value()));
        }
        case JKind::Object: {
            JObjectPtr copy = JObject::New();
            for (const JTokenPtr& member : *static_cast<const JObject*>(this))
                copy->Set(member->Name(), member->Copy());
            return copy;
        }
        case JKind::Array: {
            JArrayPtr copy = JArray::New();
            for (const JTokenPtr& element : *static_cast<const JArray*>(this)) copy->Add(element->Copy());
            return copy;
        }
    }
    return JNull::New();
}

// ---- memory ----

const std::string& JToken::EmptyName() noexcept {
    return kEmpty;
}

// Reuses the string once there is one, and allocates nothing for an empty name on an unnamed
// token. The string object comes from the pool by placement new, which is why FreeName has to undo
// it by hand instead of using delete.
void JToken::SetName(std::string_view name) {
    if (name_) {
        name_->assign(name.data(), name.size());
    } else if (!name.empty()) {
        name_ = new (detail::PoolAllocate(sizeof(std::string))) std::string(name);
    }
}

// Needs a non-null name_, which the destructor of JToken checks first. The destructor call and the
// PoolFree with the same size mirror the allocation in SetName.
void JToken::FreeName() noexcept {
    name_->~basic_string();
    detail::PoolFree(name_, sizeof(std::string));
    name_ = nullptr;
}

namespace {
template <class T>
void DestroyAs(const JToken* token) noexcept {
    T* concrete = static_cast<T*>(const_cast<JToken*>(token));
    // The qualified call runs exactly T's destructor without virtual dispatch. T must therefore be
    // the token's real class, and sizeof(T) then matches the size that operator new asked the pool
    // for.
    concrete->T::~T();
    detail::PoolFree(concrete, sizeof(T));
}
}  // namespace

// Called by Release when the last handle goes. The switch trusts kind_, so a new token class needs
// its own JKind and a case here, otherwise its tokens would not be destroyed or given back to the
// pool.
void JToken::Destroy() const noexcept {
    switch (kind_) {
        case JKind::Int:
            return DestroyAs<JInt>(this);
        case JKind::Float:
            return DestroyAs<JFloat>(this);
        case JKind::String:
            return DestroyAs<JString>(this);
        case JKind::Array:
            return DestroyAs<JArray>(this);
        case JKind::Object:
            return DestroyAs<JObject>(this);
        case JKind::Long:
            return DestroyAs<JLong>(this);
        case JKind::Double:
            return DestroyAs<JDouble>(this);
        case JKind::Bool:
            return DestroyAs<JBool>(this);
        case JKind::Null:
            return DestroyAs<JNull>(this);
        case JKind::None:
            return DestroyAs<JNone>(this);
    }
}

namespace {
// While a collection is being torn down, the children of collections that die with it are queued here
// instead of being destroyed inside their parent's destructor, so depth never turns into recursion.
thread_local std::vector<JTokenPtr>* teardownQueue = nullptr;
}  // namespace

// Tears a tree down with a work list. For [[[1]]] the outer array queues its child; releasing that
// child runs this destructor again, which sees teardownQueue and only appends the innermost array;
// the loop then releases that one. Stack use stays flat however deep the nesting is, where plain
// member destruction would add frames for each level.
JCollection::~JCollection() {
    if (items_.empty()) return;
    if (teardownQueue) {
        for (JTokenPtr& item : items_) {
            // A count of 1 means that this parent holds the last handle, so the child dies with
            // it. A child with more handles stays in items_, and destroying the vector merely
            // lowers its count.
            if (item->IsCollection() && item->RefCount() == 1) teardownQueue->push_back(std::move(item));
        }
        return;  // items_ now holds only leaves and shared nodes; destroying it does not recurse further
    }
    bool hasNested = false;
    for (const JTokenPtr& item : items_) {
        if (item->IsCollection() && item->RefCount() == 1) {
            hasNested = true;
            break;
        }
    }
    // The common case of a flat collection ends here, without creating a queue; items_ then
    // releases its leaves in the ordinary way.
    if (!hasNested) return;
    std::vector<JTokenPtr> queue;
    teardownQueue = &queue;
    for (JTokenPtr& item : items_) {
        if (item->IsCollection() && item->RefCount() == 1) queue.push_back(std::move(item));
    }
    while (!queue.empty()) {
        // The handle is taken out and its slot popped before the token is released, because the
        // release may push to this same vector and move its storage.
        JTokenPtr last = std::move(queue.back());
        queue.pop_back();
        last = nullptr;  // its destructor appends its own nested children to the queue
    }
    // The queue is a local of this call, so the pointer must be cleared before returning; a later
    // teardown on this thread would otherwise append to a dead vector.
    teardownQueue = nullptr;
}

// ---- defaults: what a token that cannot do an operation answers ----

void JToken::Unsupported(std::string_view method) const {
    throw JInvalidTypeException(*this, method);
}

JTokenPtr JToken::operator[](int) const {
    Unsupported("Get[int]");
}
JTokenPtr JToken::operator[](std::string_view) const {
    Unsupported("Get[string]");
}
void JToken::Set(int, JArg) {
    Unsupported("Set[int]");
}
void JToken::Set(std::string_view, JArg) {
    Unsupported("Set[string]");
}
int JToken::Count() const {
    Unsupported("Count");
}

JPlain JToken::AsValue() const {
    Unsupported("AsValue");
}
bool JToken::AsBool() const {
    Unsupported("AsBool");
}
int32_t JToken::AsInt() const {
    Unsupported("AsInt");
}
int64_t JToken::AsLong() const {
    Unsupported("AsLong");
}
float JToken::AsFloat() const {
    Unsupported("AsFloat");
}
double JToken::AsDouble() const {
    Unsupported("AsDouble");
}
const std::string& JToken::AsString() const {
    Unsupported("AsString");
}
JCollectionPtr JToken::AsCollection() const {
    Unsupported("AsCollection");
}
JArrayPtr JToken::AsArray() const {
    Unsupported("AsArray");
}
JObjectPtr JToken::AsObject() const {
    Unsupported("AsObject");
}

// The nullable defaults do not raise, so a JNone from a missed look-up can be read directly:
// obj["x"]->GetInt() is empty both when x is missing and when it is an object.
std::optional<JPlain> JToken::GetValue() const {
    return std::nullopt;
}
std::optional<bool> JToken::GetBool() const {
    return std::nullopt;
}
std::optional<int32_t> JToken::GetInt() const {
    return std::nullopt;
}
std::optional<int64_t> JToken::GetLong() const {
    return std::nullopt;
}
std::optional<float> JToken::GetFloat() const {
    return std::nullopt;
}
std::optional<double> JToken::GetDouble() const {
    return std::nullopt;
}
std::optional<std::string> JToken::GetString() const {
    return std::nullopt;
}
JCollectionPtr JToken::GetCollection() const {
    return nullptr;
}
JArrayPtr JToken::GetArray() const {
    return nullptr;
}
JObjectPtr JToken::GetObject() const {
    return nullptr;
}

JPlain JToken::OptValue(JPlain def) const {
    return def;
}
bool JToken::OptBool(bool def) const {
    return def;
}
int32_t JToken::OptInt(int32_t def) const {
    return def;
}
int64_t JToken::OptLong(int64_t def) const {
    return def;
}
float JToken::OptFloat(float def) const {
    return def;
}
double JToken::OptDouble(double def) const {
    return def;
}
std::string JToken::OptString(std::string_view def) const {
    return std::string(def);
}
JCollectionPtr JToken::OptCollection(JCollectionPtr def) const {
    return def;
}
JArrayPtr JToken::OptArray(JArrayPtr def) const {
    return def;
}
JObjectPtr JToken::OptObject(JObjectPtr def) const {
    return def;
}

// Asks the virtual overload with a null default, so a null answer means that the token is not a
// collection. The replacement is a fresh array that is not attached to the document: items added
// to it do not appear in the tree.
JCollectionPtr JToken::OptCollection() const {
    JCollectionPtr collection = OptCollection(nullptr);
    return collection ? collection : JCollectionPtr(JArray::New());
}
JArrayPtr JToken::OptArray() const {
    JArrayPtr array = OptArray(nullptr);
    return array ? array : JArray::New();
}
JObjectPtr JToken::OptObject() const {
    JObjectPtr object = OptObject(nullptr);
    return object ? object : JObject::New();
}

// Walks one segment per turn. With "a.b.c" and no member b, the second turn gives a JNone named
// "b" and the third returns a JNone named "c". Arrays take part through their string look-up, so
// "list.0.id" works, but an index out of range or a non-integer segment raises. A member whose
// name contains a dot cannot be reached this way.
JTokenPtr JToken::Get(std::string_view path) const {
    if (!IsCollection()) return JNone::New(path);
    // The handle raises the reference count for the walk and lowers it again, so the token must
    // already be owned by a handle. With a count of zero it would be destroyed when this handle
    // lets go.
    JTokenPtr current(const_cast<JToken*>(this));
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        const std::string_view segment =
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Has to be tested before the look-up, because the string operator of a scalar raises
        // instead of giving a placeholder.
        if (!current->IsCollection()) return JNone::New(segment);
        current = (*current)[segment];
        if (dot == std::string_view::npos) return current;
        start = dot + 1;
    }
}

std::string JToken::ToString() const {
    return ToJsonString();
}

std::string JToken::ToJsonString() const {
    std::string out;
    WriteJson(out, false);
    return out;
}

std::string JToken::ToFormatString() const {
    std::string out;
    WriteJson(out, true);
    return out;
}

bool JToken::Equals(const JToken& other) const {
    return this == &other;
}
size_t JToken::HashCode() const {
    return std::hash<const void*>{}(this);
}

size_t JTokenHash::operator()(const JToken* token) const {
    return token ? token->HashCode() : 0;
}

// Only an exception selects def. A null handle returned by Parse is passed on as it is, so callers
// should test the result even when they give a default.
JTokenPtr JToken::OptParse(std::string_view text, JTokenPtr def) {
    try {
        return Parse(text);
    } catch (const std::exception&) {
        return def;
    }
}

// ---- collections ----

JCollectionPtr JCollection::AsCollection() const {
    // Makes a second handle to this same token, so changes through the result affect the original.
    // The const_cast means that a const token gives out a handle that can modify it.
    return JCollectionPtr(const_cast<JCollection*>(this));
}
JCollectionPtr JCollection::GetCollection() const {
    return AsCollection();
}
JCollectionPtr JCollection::OptCollection(JCollectionPtr) const {
    return AsCollection();
}
size_t JCollection::HashCode() const {
    return std::hash<const void*>{}(this);
}

JObjectPtr JObject::AsObject() const {
    return JObjectPtr(const_cast<JObject*>(this));
}
JObjectPtr JObject::GetObject() const {
    return AsObject();
}
JObjectPtr JObject::OptObject(JObjectPtr) const {
    return AsObject();
}

// Returns the member's position or -1. Without an index it compares names one by one. With one it
// starts at the slot given by the hash and steps forward, wrapping at the end, until the name
// matches or a slot is empty.
int JObject::Find(std::string_view name) const {
    if (slots_.empty()) {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i]->Name() == name) return static_cast<int>(i);
        }
        return -1;
    }
    // The slot count is a power of two, so size - 1 works as a bit mask: 32 slots give mask 31,
    // and slot 31 is followed by slot 0.
    const size_t mask = slots_.size() - 1;
    for (size_t s = NameHash(name) & mask;; s = (s + 1) & mask) {
        const uint32_t slot = slots_[s];
        if (slot == 0) return -1;
        // Slots hold position + 1 so that 0 can mean empty; the stored value 3 refers to
        // items_[2]. Names are still compared, since different names can land in the same run of
        // slots.
        if (items_[slot - 1]->Name() == name) return static_cast<int>(slot - 1);
    }
}

// Rebuilds the index from items_; members with a repeated name keep the first position and take the
// last value (what setting them one after another would do).
void JObject::RebuildIndex() {
    slots_.clear();
    if (items_.size() < kIndexFrom) {
        for (size_t i = 1; i < items_.size(); ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (items_[j]->Name() == items_[i]->Name()) {
                    // For a=1, b=2, a=3 the later token moves into position 0, giving a=3, b=2.
                    // The emptied place is erased, and i steps back because the following member
                    // has moved into it.
                    items_[j] = std::move(items_[i]);
                    items_.erase(items_.begin() + static_cast<ptrdiff_t>(i));
                    --i;
                    break;
                }
            }
        }
        return;
    }
    // Doubles until at least half of the slots are free: 9 members need 18, so 16 becomes 32. The
    // spare slots keep probe runs short and guarantee an empty slot, without which the probing
    // loops would not end on a missing name.
    size_t capacity = 16;
    while (capacity < items_.size() * 2) capacity *= 2;
    slots_.assign(capacity, 0);
    const size_t mask = capacity - 1;
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const std::string& name = items_[i]->Name();
        size_t s = NameHash(name) & mask;
        bool duplicate = false;
        for (; slots_[s] != 0; s = (s + 1) & mask) {
            if (items_[slots_[s] - 1]->Name() == name) {
                // Puts the later value at the first position and leaves a null handle at i. The
                // slot needs no change, as it already refers to that position.
                items_[slots_[s] - 1] = std::move(items_[i]);
                duplicate = true;
                break;
            }
        }
        if (duplicate) continue;
        // Closes the gaps left by duplicates while keeping the order. kept never exceeds i, so
        // this writes only to a place whose token has already been moved away.
        if (kept != i) items_[kept] = std::move(items_[i]);
        slots_[s] = static_cast<uint32_t>(++kept);
    }
    // Cuts off the tail, which holds only moved-out handles when there were duplicates.
    items_.resize(kept);
}

// Central write path behind Set and Add. A token without a name, or already carrying this one, is
// stored itself and stays shared with the caller; a token with a different name is copied first,
// so that renaming it cannot break the object that already holds it.
void JObject::Store(std::string_view name, JTokenPtr token) {
    const int at = Find(name);
    if (!token->Name().empty() && token->Name() != name) token = token->Copy();
    // Must happen before the old member is replaced: name may be a view into that member's own
    // name, for example when it came from Keys(), and would dangle once the old token is released.
    token->SetName(name);
    if (at >= 0) {
        // The position and the name stay the same, so slots_ needs no update.
        items_[static_cast<size_t>(at)] = std::move(token);
        return;
    }
    items_.push_back(std::move(token));
    if (items_.size() < kIndexFrom) return;
    // Grows the index once it would be more than half full. With 32 slots, 16 members fit; the
    // 17th gives 34 > 32, and the rebuild doubles to 64 slots and enters the new member too.
    if (slots_.empty() || items_.size() * 2 > slots_.size()) {
        RebuildIndex();
        return;
    }
    const size_t mask = slots_.size() - 1;
    size_t s = NameHash(name) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    // The new member is last, so the size after push_back is exactly its position + 1.
    slots_[s] = static_cast<uint32_t>(items_.size());
}

JTokenPtr JObject::operator[](std::string_view name) const {
    const int at = Find(name);
    if (at < 0) return JNone::New(name);
    return items_[static_cast<size_t>(at)];
}
JTokenPtr JObject::operator[](int index) const {
    // An object has no positional access: obj[5] is the same as obj["5"], and gives a JNone named
    // "5" when there is no such member.
    return (*this)[std::string_view(std::to_string(index))];
}
void JObject::Set(std::string_view name, JArg value) {
    Store(name, std::move(value).Take());
}
void JObject::Set(int index, JArg value) {
    Store(std::to_string(index), std::move(value).Take());
}

JTokenPtr JObject::Add(std::string_view name, JArg value) {
    Store(name, std::move(value).Take());
    return items_[static_cast<size_t>(Find(name))];
}

JTokenPtr JObject::TryGet(std::string_view name) const {
    const int at = Find(name);
    return at < 0 ? JTokenPtr() : items_[static_cast<size_t>(at)];
}

bool JObject::Remove(std::string_view name) {
    const int at = Find(name);
    if (at < 0) return false;
    items_.erase(items_.begin() + at);
    // Erasing moves all later members down by one, which would leave their slots pointing one
    // place too far. The whole index is therefore rebuilt, making each removal cost time in
    // proportion to the member count.
    RebuildIndex();
    return true;
}

void JObject::Clear() {
    items_.clear();
    slots_.clear();
}

JObjectPtr JObject::Parse(std::string_view text) {
    JTokenPtr token = JToken::Parse(text);
    return token ? token.Cast<JObject>() : nullptr;
}
JObjectPtr JObject::OptParse(std::string_view text) {
    // The null default makes failure visible: malformed text, empty text and a value of another
    // kind all come back as null here and become a new empty object.
    JObjectPtr object = OptParse(text, nullptr);
    return object ? object : New();
}
JObjectPtr JObject::OptParse(std::string_view text, JObjectPtr def) {
    try {
        JObjectPtr object = Parse(text);
        return object ? object : def;
    } catch (const std::exception&) {
        return def;
    }
}

JArrayPtr JArray::AsArray() const {
    return JArrayPtr(const_cast<JArray*>(this));
}
JArrayPtr JArray::GetArray() const {
    return AsArray();
}
JArrayPtr JArray::OptArray(JArrayPtr) const {
    return AsArray();
}

void JArray::CheckIndex(int64_t index) const {
    if (index < 0 || index >= static_cast<int64_t>(items_.size()))
        throw JIndexOutOfRangeException(*this, index);
}

JTokenPtr JArray::operator[](int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)];
}
JTokenPtr JArray::operator[](std::string_view index) const {
    // Surrounding white space and a plus sign are allowed, so " +2 " reads element 2. Text that is
    // not an integer raises as an unsupported operation, while a number outside the array raises
    // an index error from CheckIndex.
    const std::optional<int> at = ParseInteger<int>(index);
    if (!at) Unsupported("Get[string]");
    return (*this)[*at];
}
void JArray::Set(int index, JArg value) {
    // Only existing elements can be replaced; an index equal to Count() raises, so growing the
    // array needs Add or Insert.
    CheckIndex(index);
    items_[static_cast<size_t>(index)] = std::move(value).Take();
}
void JArray::Set(std::string_view index, JArg value) {
    const std::optional<int> at = ParseInteger<int>(index);
    if (!at) Unsupported("Set[string]");
    Set(*at, std::move(value));
}

void JArray::Insert(int index, JArg item) {
    // Unlike CheckIndex, this allows index == Count(), which appends.
    if (index < 0 || index > Count()) throw JIndexOutOfRangeException(*this, index);
    items_.insert(items_.begin() + index, std::move(item).Take());
}
void JArray::RemoveAt(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}
int JArray::IndexOf(const JTokenPtr& item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        // Compares through the handle operator, hence by Equals: a JInt 1 does not match a JLong
        // 1, and collections match only by identity. A null item is never found, since the array
        // stores JNull tokens instead of null handles.
        if (items_[i] == item) return static_cast<int>(i);
    }
    return -1;
}
bool JArray::Remove(const JTokenPtr& item) {
    const int at = IndexOf(item);
    if (at < 0) return false;
    items_.erase(items_.begin() + at);
    return true;
}
void JArray::CopyTo(std::span<JTokenPtr> target, int targetIndex) const {
    // The sign is tested first, because a negative index cast to size_t would become huge. The
    // check covers the full length before anything is written, so a failed call leaves target
    // unchanged. The handles are copied, so both sides share the tokens.
    if (targetIndex < 0 || static_cast<size_t>(targetIndex) + items_.size() > target.size())
        throw JIndexOutOfRangeException(*this, targetIndex);
    std::copy(items_.begin(), items_.end(), target.begin() + targetIndex);
}

JArrayPtr JArray::Parse(std::string_view text) {
    JTokenPtr token = JToken::Parse(text);
    return token ? token.Cast<JArray>() : nullptr;
}
JArrayPtr JArray::OptParse(std::string_view text) {
    JArrayPtr array = OptParse(text, nullptr);
    return array ? array : New();
}
JArrayPtr JArray::OptParse(std::string_view text, JArrayPtr def) {
    try {
        JArrayPtr array = Parse(text);
        return array ? array : def;
    } catch (const std::exception&) {
        return def;
    }
}

// ---- values ----

bool JBool::Equals(const JToken& other) const {
    // The kind test comes first because it makes the static_cast below valid. It also keeps
    // numbers of different kinds unequal, even when their values are the same.
    if (other.Kind() != Kind()) return false;
    const auto* o = static_cast<const JBool*>(&other);
    return o->value_ == value_;
}

std::string JInt::ToString() const {
    return std::to_string(value_);
}
bool JInt::Equals(const JToken& other) const {
    if (other.Kind() != Kind()) return false;
    const auto* o = static_cast<const JInt*>(&other);
    return o->value_ == value_;
}

std::string JLong::ToString() const {
    return std::to_string(value_);
}
bool JLong::Equals(const JToken& other) const {
    if (other.Kind() != Kind()) return false;
    const auto* o = static_cast<const JLong*>(&other);
    return o->value_ == value_;
}
size_t JLong::HashCode() const {
    const auto bits = static_cast<uint64_t>(value_);
    // Folds both halves into 32 bits: 4294967301, which is 2^32 + 5, gives 5 ^ 1 = 4. Negative
    // values fold to small numbers too, with -1 giving 0.
    return static_cast<size_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}

std::string JFloat::ToString() const {
    return NumberText(value_);
}
bool JFloat::Equals(const JToken& other) const {
    if (other.Kind() != Kind()) return false;
    const auto* o = static_cast<const JFloat*>(&other);
    return RealEquals(o->value_, value_);
}
size_t JFloat::HashCode() const {
    return RealHash(value_);
}
int32_t JFloat::ToInt() const noexcept {
    return TruncateTo<int32_t>(value_);
}
int64_t JFloat::ToLong() const noexcept {
    return TruncateTo<int64_t>(value_);
}

std::string JDouble::ToString() const {
    return NumberText(value_);
}
bool JDouble::Equals(const JToken& other) const {
    if (other.Kind() != Kind()) return false;
    const auto* o = static_cast<const JDouble*>(&other);
    return RealEquals(o->value_, value_);
}
size_t JDouble::HashCode() const {
    return RealHash(value_);
}
int32_t JDouble::ToInt() const noexcept {
    return TruncateTo<int32_t>(value_);
}
int64_t JDouble::ToLong() const noexcept {
    return TruncateTo<int64_t>(value_);
}

// Built in place: constructing the optional from a temporary variant trips a false uninitialised-use
// warning of GCC 12 in sanitizer builds.
std::optional<JPlain> JNumber::GetValue() const {
    std::optional<JPlain> value;
    value.emplace(AsValue());
    return value;
}
std::optional<JPlain> JString::GetValue() const {
    std::optional<JPlain> value;
    if (textIsNull_)
        value.emplace();
    else
        value.emplace(std::in_place_type<std::string>, value_);
    return value;
}

// Holds because textIsNull_ sits in the padding of the JToken header. It stops the build if a new
// field makes each string token larger.
static_assert(sizeof(JString) == sizeof(JToken) + sizeof(std::string),
              "a JString is its header and its text");

JPlain JString::AsValue() const {
    return textIsNull_ ? JPlain() : JPlain(value_);
}
// Accepts only the two words, in any case and with blanks around them: " TRUE " is true, but "1"
// and "yes" give def.
bool JString::OptBool(bool def) const {
    if (textIsNull_) return def;
    const std::string_view text = Trim(value_);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return def;
}
int32_t JString::OptInt(int32_t def) const {
    // Text that does not fit is treated like text that is not a number: "12.5" and "3000000000"
    // both give def, with no truncation or saturation as in the real-number tokens.
    return textIsNull_ ? def : ParseInteger<int32_t>(value_).value_or(def);
}
int64_t JString::OptLong(int64_t def) const {
    return textIsNull_ ? def : ParseInteger<int64_t>(value_).value_or(def);
}
float JString::OptFloat(float def) const {
    return textIsNull_ ? def : ParseReal<float>(value_).value_or(def);
}
double JString::OptDouble(double def) const {
    return textIsNull_ ? def : ParseReal<double>(value_).value_or(def);
}
bool JString::Equals(const JToken& other) const {
    if (other.Kind() != Kind()) return false;
    const auto* o = static_cast<const JString*>(&other);
    // Both parts are compared because a null string also has an empty value_; without the flag it
    // would equal a real empty string.
    return o->textIsNull_ == textIsNull_ && o->value_ == value_;
}
size_t JString::HashCode() const {
    return textIsNull_ ? 0 : std::hash<std::string>{}(value_);
}

}  // namespace KaloPlugin::Data::Json
