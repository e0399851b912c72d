| Operand items: the four entries through which statements read an operand, the literals and the 24
| variable items, and the capped text copy that every string variable item ends in.
|
| An item is an even code byte and its inline data, read from A3 (the script PC) at any address: the
| machine reads a word from an odd address as well as from an even one. A number ends in D7's low word,
| a text in the current string buffer. Variables are addressed from a base by a signed displacement:
| A6 (the running instance's own variables, w16 or b8), the master instance (the global variables),
| or another instance, found through one of the running instance's word variables that holds its
| handle. Array items take the last index from D7 and the others from the evaluation stack
| (R_046150, R_04616e, R_04618e). Items may change D0-D2, A0 and A1.

| Read one operand into D6; D7's low word is given back.
	at	0x45eac
R_045eac:
	move.w	d7,-(a7)
	bsr.w	R_045eb8
	move.w	d7,d6
	move.w	(a7)+,d7
	rts

| D6 := D7, then read one operand: the operators' entry (D6 the left value, D7 the right one).
R_045eb8:
	move.w	d7,d6

| Read one operand: jump through operand_table to the item's handler, which returns to our caller.
R_045eba:
	moveq	#0,d0
	move.b	(a3)+,d0
	move.w	0(a5,d0.w),d0
	jmp	0(a5,d0.w)

| Swap the current and second string pointers (the text just evaluated becomes the second string),
| then read one operand.
R_045ec6:
	movea.l	g_string_buffers(pc),a0
	move.l	g_string_buffers+4(pc),g_string_buffers.l
	move.l	a0,g_string_buffers+4.l
	bra.b	R_045eba

| $00 IMM8 b8: the byte, sign-extended.
	at	0x45ede
R_045ede:
	move.b	(a3)+,d7
	ext.w	d7
	rts

| $02 IMM16 w16.
R_045ee4:
	move.w	(a3)+,d7
	rts

| $04 IMMSTR str0: the inline text and its NUL into the current buffer; D7 unchanged.
	at	0x45eec
R_045eec:
	movea.l	g_string_buffers(pc),a0
1:	move.b	(a3)+,(a0)+
	bne.b	1b
	rts

| Own variables, w16 displacement from A6.

| $06 LVARB
	at	0x45ef8
R_045ef8:
	move.w	(a3)+,d0
	move.b	0(a6,d0.w),d7
	ext.w	d7
	rts

| $08 LVARW
	at	0x45f06
R_045f06:
	move.w	(a3)+,d0
	move.w	0(a6,d0.w),d7
	rts

| $0A LVARS
	at	0x45f12
R_045f12:
	move.w	(a3)+,d0
	lea	0(a6,d0.w),a0
	movea.l	g_string_buffers(pc),a1
	bra.w	E_046134

| $0E LARRB
	at	0x45f28
R_045f28:
	move.w	(a3)+,d0
	bsr.w	R_046150
	move.b	0(a6,d0.w),d7
	ext.w	d7
	rts

| $10 LARRW
	at	0x45f3a
R_045f3a:
	move.w	(a3)+,d0
	bsr.w	R_04616e
	move.w	0(a6,d0.w),d7
	rts

| $0C LARRS: D7 keeps the index times the element length.
	at	0x45f4a
R_045f4a:
	move.w	(a3)+,d0
	bsr.w	R_04618e
	lea	0(a6,d0.w),a0
	movea.l	g_string_buffers(pc),a1
	bra.w	E_046134

| Own variables, b8 displacement (0 to 255) from A6.

| $12 LVARB8
	at	0x45f64
R_045f64:
	moveq	#0,d0
	move.b	(a3)+,d0
	move.b	0(a6,d0.w),d7
	ext.w	d7
	rts

| $14 LVARW8
R_045f70:
	moveq	#0,d0
	move.b	(a3)+,d0
	move.w	0(a6,d0.w),d7
	rts

| $16 LVARS8
R_045f7a:
	moveq	#0,d0
	move.b	(a3)+,d0
	lea	0(a6,d0.w),a0
	movea.l	g_string_buffers(pc),a1
	bra.w	E_046134

| $1A LARRB8
	at	0x45f8e
R_045f8e:
	moveq	#0,d0
	move.b	(a3)+,d0
	bsr.w	R_046150
	move.b	0(a6,d0.w),d7
	ext.w	d7
	rts

| $1C LARRW8
R_045f9e:
	moveq	#0,d0
	move.b	(a3)+,d0
	bsr.w	R_04616e
	move.w	0(a6,d0.w),d7
	rts

| $18 LARRS8
R_045fac:
	moveq	#0,d0
	move.b	(a3)+,d0
	bsr.w	R_04618e
	lea	0(a6,d0.w),a0
	movea.l	g_string_buffers(pc),a1
	bra.w	E_046134

| Global variables: the master instance's, its base read afresh at every access.

| $1E GVARB
	at	0x45fc4
R_045fc4:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a0
	move.b	0(a0,d0.w),d7
	ext.w	d7
	rts

| $20 GVARW
	at	0x45fd8
R_045fd8:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a0
	move.w	0(a0,d0.w),d7
	rts

| $22 GVARS
	at	0x45fea
R_045fea:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a0
	lea	0(a0,d0.w),a0
	movea.l	g_string_buffers(pc),a1
	bra.w	E_046134

| Global arrays: the descriptor and the element are the master's; the indices come from our stack.

| $26 GARRB
	at	0x46006
R_046006:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a1
	exg	a1,a6
	bsr.w	R_046150
	exg	a1,a6
	move.b	0(a1,d0.w),d7
	ext.w	d7
	rts

| $28 GARRW
	at	0x46022
R_046022:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a1
	exg	a1,a6
	bsr.w	R_04616e
	exg	a1,a6
	move.w	0(a1,d0.w),d7
	rts

| $24 GARRS
	at	0x4603c
R_04603c:
	move.w	(a3)+,d0
	movea.l	g_master_instance(pc),a1
	exg	a1,a6
	bsr.w	R_04618e
	exg	a1,a6
	lea	0(a1,d0.w),a0
	movea.l	g_string_buffers(pc),a1
	bra.w	E_046134

| Another instance's variables: w16 H, the displacement of our own word variable that holds its
| handle (the byte offset of its slot in the instance table), then w16 F, the field's displacement.

| $2A OVARB
	at	0x46060
R_046060:
	bsr.w	E_046172
	move.w	(a3)+,d0
	move.b	0(a1,d0.w),d7
	ext.w	d7
	rts

| $2C OVARW
	at	0x46082
R_046082:
	bsr.w	E_046172
	move.w	(a3)+,d0
	move.w	0(a1,d0.w),d7
	rts

| $2E OVARS
	at	0x460a2
R_0460a2:
	bsr.w	E_046172
	move.w	(a3)+,d0
	lea	0(a1,d0.w),a0
	movea.l	g_string_buffers(pc),a1
	bra.w	E_046134

| Another instance's arrays: w16 O first, then w16 H. The descriptor and the element are the other
| instance's; the indices come from our stack.

| $32 OARRB
	at	0x460cc
R_0460cc:
	move.w	(a3)+,d0
	bsr.w	E_046172
	exg	a1,a6
	bsr.w	R_046150
	exg	a1,a6
	move.b	0(a1,d0.w),d7
	ext.w	d7
	rts

| $34 OARRW
	at	0x460f6
R_0460f6:
	move.w	(a3)+,d0
	bsr.w	E_046172
	exg	a1,a6
	bsr.w	R_04616e
	exg	a1,a6
	move.w	0(a1,d0.w),d7
	rts

| $30 OARRS, running on into the copy.
	at	0x4611e
R_04611e:
	move.w	(a3)+,d0
	bsr.w	E_046172
	exg	a1,a6
	bsr.w	R_04618e
	exg	a1,a6
	lea	0(a1,d0.w),a0
	movea.l	g_string_buffers(pc),a1

| Copy the text at A0 with its NUL to A1, at most 255 characters: a longer text is cut there with a NUL,
| so that no copy runs past a 256-byte buffer. Every string load, store and append ends here. Leaves Z
| set (the last byte written is a NUL), N, V and C clear; changes D1, A0 and A1.
E_046134:
	move.w	#255,d1
E_046138:
	move.b	(a0)+,(a1)+
	dbeq	d1,E_046138
	beq.b	1f
E_046140:
	clr.b	-(a1)
1:	rts
