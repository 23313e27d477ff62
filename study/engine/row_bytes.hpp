#pragma once

// A row of a study as bytes, and back: what a part of a run (a range of its
// frequencies or samples, made by another worker) hands to the run that
// merges the parts. Every number is its own bits, so that the merged run's
// rows are those it would have made, to the last bit, and so are its
// outputs. The bytes are read only by the same program for the same study
// and arguments: no version, no byte order.
//
// A row's struct lists its fields once, in a function template
// rowFields(archive, row) found by argument-dependent lookup, which both
// archives call: RowBytesWriter with a const row, RowBytesReader with one
// to fill. Numbers, enums, complex numbers, optionals, vectors and arrays
// of them and texts are written as they are; a struct by its own rowFields.

#include <array>
#include <complex>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace flaron {

// A type that is T, const or not: the row struct a rowFields takes.
template <class Row, class T>
concept FieldsOf = std::same_as<std::remove_const_t<Row>, T>;

namespace row_bytes {
template <class T>
struct IsComplex : std::false_type {};
template <class T>
struct IsComplex<std::complex<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
constexpr bool kPlain = std::is_arithmetic_v<T> || std::is_enum_v<T>;
}  // namespace row_bytes

class RowBytesWriter {
public:
    template <class... T>
    void operator()(const T&... values) {
        (put(values), ...);
    }
    const std::string& bytes() const { return bytes_; }

private:
    template <class T>
    void put(const T& value) {
        if constexpr (row_bytes::kPlain<T>) {
            std::array<char, sizeof(T)> raw{};
            std::memcpy(raw.data(), &value, sizeof(T));
            bytes_.append(raw.data(), raw.size());
        } else if constexpr (std::is_same_v<T, std::string>) {
            put(std::uint64_t(value.size()));
            bytes_ += value;
        } else if constexpr (row_bytes::IsComplex<T>::value) {
            put(value.real());
            put(value.imag());
        } else if constexpr (row_bytes::IsOptional<T>::value) {
            put(value.has_value());
            if (value) {
                put(*value);
            }
        } else if constexpr (row_bytes::IsVector<T>::value) {
            put(std::uint64_t(value.size()));
            for (const auto& element : value) {
                put(element);
            }
        } else if constexpr (row_bytes::IsArray<T>::value) {
            for (const auto& element : value) {
                put(element);
            }
        } else {
            rowFields(*this, value);
        }
    }

    std::string bytes_;
};

class RowBytesReader {
public:
    explicit RowBytesReader(std::string_view bytes) : bytes_(bytes) {}
    template <class... T>
    void operator()(T&... values) {
        (get(values), ...);
    }
    // Every byte read: a row of another study or other arguments is refused.
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    template <class T>
    void get(T& value) {
        if constexpr (row_bytes::kPlain<T>) {
            if (bytes_.size() - at_ < sizeof(T)) {
                throw std::invalid_argument("a part's row ends short of its fields");
            }
            std::memcpy(&value, bytes_.data() + at_, sizeof(T));
            at_ += sizeof(T);
        } else if constexpr (std::is_same_v<T, std::string>) {
            std::uint64_t size = 0;
            get(size);
            if (size > bytes_.size() - at_) {
                throw std::invalid_argument("a part's row holds a text longer than its bytes");
            }
            value.assign(bytes_.substr(at_, std::size_t(size)));
            at_ += std::size_t(size);
        } else if constexpr (row_bytes::IsComplex<T>::value) {
            typename T::value_type real{};
            typename T::value_type imaginary{};
            get(real);
            get(imaginary);
            value = {real, imaginary};
        } else if constexpr (row_bytes::IsOptional<T>::value) {
            bool present = false;
            get(present);
            value.reset();
            if (present) {
                get(value.emplace());
            }
        } else if constexpr (row_bytes::IsVector<T>::value) {
            std::uint64_t size = 0;
            get(size);
            // Each element takes a byte at least: a size beyond the bytes
            // left is no row of ours.
            if (size > bytes_.size() - at_) {
                throw std::invalid_argument("a part's row holds a list longer than its bytes");
            }
            value.resize(std::size_t(size));
            for (auto& element : value) {
                get(element);
            }
        } else if constexpr (row_bytes::IsArray<T>::value) {
            for (auto& element : value) {
                get(element);
            }
        } else {
            rowFields(*this, value);
        }
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

template <class Row>
std::string bytesOfRow(const Row& row) {
    RowBytesWriter writer;
    writer(row);
    return writer.bytes();
}

template <class Row>
Row rowOfBytes(std::string_view bytes) {
    RowBytesReader reader(bytes);
    Row row{};
    reader(row);
    if (!reader.atEnd()) {
        throw std::invalid_argument("a part's row has bytes beyond its fields");
    }
    return row;
}

}  // namespace flaron
