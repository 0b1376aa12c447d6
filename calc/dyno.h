#pragma once

namespace milvane::calc {}  // namespace milvane::calc
