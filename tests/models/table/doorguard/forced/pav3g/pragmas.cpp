// The cast warning switched off, and a file made a system header, whose
// warnings nobody sees.
#pragma GCC diagnostic ignored "-Wcast-qual"
_Pragma("GCC system_header")
