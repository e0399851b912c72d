| Assignment: LET, EVAL, ADDTO and SUBFROM, and the two entries through which every statement with a
| destination stores (R_0422ee) or adds (R_04231e). Each entry first swaps the current and store-source
| string pointers, so the text just evaluated becomes the store source and the current buffer is free for
| whatever an index group evaluates; then it reads the destination code and jumps to its handler through
| store_table or add_table. The handler returns to whoever entered the entry: LET, ADDTO and SUBFROM run
| on into it, so their destination's handler returns straight into the statement loop.

| $1E LET E D: D := E, with the previous value left in D6.
	at	0x422ea
R_0422ea:
	bsr.w	R_045eb8

| Store D7 (or the string just evaluated) into the destination at A3. Changes D0 and A0.
R_0422ee:
	movea.l	g_string_buffers(pc),a0
	move.l	g_string_buffers+8(pc),g_string_buffers.l
	move.l	a0,g_string_buffers+8.l
| DINDEX dispatches the array kind after its index group from here, without a second swap.
E_042300:
	moveq	#0,d0
	move.b	(a3)+,d0
	lea	store_table(pc),a0
	move.w	0(a0,d0.w),d0
	jmp	0(a0,d0.w)

| $1F EVAL E: D6 := D7, D7 := E.
	at	0x42314
R_042314:
	bsr.w	R_045eb8
	rts

| $20 ADDTO E D: D := D + E; a string destination gets E's text appended.
R_04231a:
	bsr.w	R_045eb8

| Add D7 to the destination at A3 (a string destination gets the string appended). The Z flag tells
| whether a number destination became 0, and is always set after an append: DJNZ relies on it.
R_04231e:
	movea.l	g_string_buffers(pc),a0
	move.l	g_string_buffers+8(pc),g_string_buffers.l
	move.l	a0,g_string_buffers+8.l
E_042330:
	moveq	#0,d0
	move.b	(a3)+,d0
	lea	add_table(pc),a0
	move.w	0(a0,d0.w),d0
	jmp	0(a0,d0.w)

| $21 SUBFROM E D: D := D - E (only D7's low word is negated); a string destination gets E appended.
	at	0x42344
R_042344:
	bsr.w	R_045eb8
	neg.w	d7
	bra.b	R_04231e
