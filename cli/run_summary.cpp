#include "run_summary.hpp"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace flaron::cli {

void SpooledTexts::append(std::string_view text) {
    const std::uint64_t length = text.size();
    memory_.append(reinterpret_cast<const char*>(&length), sizeof length);
    memory_.append(text);
    ++count_;
    if (memory_.size() > kMostBytesInMemory) {
        spill();
    }
}

void SpooledTexts::spill() {
    if (!file_) {
        // Unlinked as it is made: nothing is left behind, whatever ends the run.
        file_.reset(std::tmpfile());
        if (!file_) {
            throw std::runtime_error("cannot make a temporary file for the run's summary");
        }
    }
    if (std::fwrite(memory_.data(), 1, memory_.size(), file_.get()) != memory_.size()) {
        throw std::runtime_error("cannot write the temporary file of the run's summary");
    }
    memory_.clear();
}

namespace {
// Reads the records of `bytes` and passes their texts on; returns the
// bytes of an incomplete last record, which the next block completes.
std::string passRecords(const std::string& bytes,
                        const std::function<void(const std::string&)>& use) {
    std::size_t at = 0;
    while (bytes.size() - at >= sizeof(std::uint64_t)) {
        std::uint64_t length = 0;
        std::memcpy(&length, bytes.data() + at, sizeof length);
        if (bytes.size() - at - sizeof length < length) {
            break;
        }
        // Within the bytes held, so it fits a size on any machine.
        const auto size = static_cast<std::size_t>(length);
        use(bytes.substr(at + sizeof length, size));
        at += sizeof length + size;
    }
    return bytes.substr(at);
}
}  // namespace

void SpooledTexts::forEach(const std::function<void(const std::string&)>& use) const {
    if (file_) {
        std::FILE* file = file_.get();
        if (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0) {
            throw std::runtime_error("cannot read back the temporary file of the run's summary");
        }
        std::string pending;
        std::string block(1 << 16, '\0');
        std::size_t read = 0;
        while ((read = std::fread(block.data(), 1, block.size(), file)) > 0) {
            pending.append(block.data(), read);
            pending = passRecords(pending, use);
        }
        if (std::ferror(file) != 0 || !pending.empty()) {
            throw std::runtime_error("cannot read back the temporary file of the run's summary");
        }
        std::fseek(file, 0, SEEK_END);  // further texts append
    }
    passRecords(memory_, use);
}

void RunSummary::addEntry(const nlohmann::ordered_json& entry, std::string_view footerLine) {
    entries_.append(entry.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    footer_.append(footerLine);
}

void RunSummary::setObject(const nlohmann::ordered_json& object) {
    object_ = object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace flaron::cli
