| Platform hooks that answer values: two constants and a seed from the real-time counter, and one that
| does nothing.

| HOOKVAL1's value: D0.w := 3000.
	at	0x40f46
R_040f46:
	move.w	#3000,d0
	rts

	at	0x40f4c
| HOOKVAL2's value: D0.w := 100.
R_040f4c:
	move.w	#100,d0
	rts

	at	0x40f52
| RANDOMIZE 0's seed: CIA-A's event counter, TODLO in the high byte of D0's low word and TODMID in the
| low byte. TODHI is not read, so no latch is involved.
R_040f52:
	move.b	0xbfe801.l,d0			| TODLO
	asl.w	#8,d0
	move.b	0xbfe901.l,d0			| TODMID
	rts

	at	0x40f62
| PALETTE's hook for negative operands under display variants that never occur: nothing.
R_040f62:
	rts
