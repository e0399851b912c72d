| The flow statements' own state: where the running DJNZ keeps its offset field, and the call-stack index
| at the start of the running section, below which a section's RETURN finds no frame of its own.
	at	0x47d08
g_loop_pc:
	.long	0
g_section_base:
	.word	0
