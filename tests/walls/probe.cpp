// A source of the layer its wall test builds it as, including the one header
// the test names.
#include MILVANE_WALL_HEADER
