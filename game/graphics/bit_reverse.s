| g_bit_reverse: entry i is i with its eight bits in reverse order (bit 7 of the entry is bit 0 of i),
| the table through which the sprite drawer mirrors image rows.
	at	0x47dab
g_bit_reverse:
	.set	bit_i, 0
	.rept	256
	.byte	((bit_i & 0x01) << 7) + ((bit_i & 0x02) << 5) + ((bit_i & 0x04) << 3) + ((bit_i & 0x08) << 1) + ((bit_i & 0x10) >> 1) + ((bit_i & 0x20) >> 3) + ((bit_i & 0x40) >> 5) + ((bit_i & 0x80) >> 7)
	.set	bit_i, bit_i + 1
	.endr
